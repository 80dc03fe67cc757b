// The page's side of the web backend: the canvas, the text screen, input,
// sound, the clock and the program's wait. Linked into kvizotek.js.
mergeInto(LibraryManager.library, {
  $KVZ: {
    width: 640,
    height: 480,
    events: [],   // what happened since the program last looked
    files: {},    // the data files by name in capitals
    noticeTimer: 0,
    wake: null,   // ends the program's current wait at once
    image: null,
    context: null,
    ended: false,
    tabMark: null,  // this page's mark in the keys of the values it saves
    audio: null,
    audioGain: null,
    audioCursor: 0,
    audioIdleTimer: 0,
    // The speaker's loudness, as the desktop's square wave has it.
    volume: 0.09,
    // A context with nothing to play for this long is suspended, so that an
    // idle game costs the audio thread nothing.
    audioIdleMs: 2000,

    element: function(id) { return document.getElementById(id); },

    // Puts an event on the queue and lets a waiting program see it now.
    post: function(kind, fields, text) {
      if (KVZ.ended) return;
      KVZ.events.push({kind: kind, fields: fields || [], text: text || ''});
      KVZ.wakeUp();
    },

    wakeUp: function() {
      var wake = KVZ.wake;
      KVZ.wake = null;
      if (wake) wake();
    },

    // Where the canvas is shown: as large as fits, its shape kept.
    layout: function() {
      var stage = KVZ.element('stage');
      var canvas = KVZ.element('screen');
      var scale = Math.min(stage.clientWidth / KVZ.width, stage.clientHeight / KVZ.height);
      if (!(scale > 0)) return;
      canvas.style.width = Math.floor(KVZ.width * scale) + 'px';
      canvas.style.height = Math.floor(KVZ.height * scale) + 'px';
    },

    toggleFullScreen: function() {
      var stage = KVZ.element('stage');
      try {
        if (document.fullscreenElement) document.exitFullscreen();
        else if (stage.requestFullscreen) stage.requestFullscreen().catch(function() {});
      } catch (e) {}
    },

    // Browsers let a page make sound only after a click or a key.
    startAudio: function() {
      try {
        if (!KVZ.audio) {
          var Context = window.AudioContext || window.webkitAudioContext;
          if (!Context) return;
          KVZ.audio = new Context();
          KVZ.audioGain = KVZ.audio.createGain();
          KVZ.audioGain.gain.value = KVZ.volume;
          KVZ.audioGain.connect(KVZ.audio.destination);
        }
        KVZ.audioUnlocked = true;
        KVZ.suspendAudioWhenIdle();
      } catch (e) {
        KVZ.audio = null;
      }
    },

    suspendAudioWhenIdle: function() {
      var audio = KVZ.audio;
      clearTimeout(KVZ.audioIdleTimer);
      KVZ.audioIdleTimer = setTimeout(function() {
        if (audio.currentTime >= KVZ.audioCursor) audio.suspend().catch(function() {});
        else KVZ.suspendAudioWhenIdle();
      }, Math.max(0, KVZ.audioCursor - audio.currentTime) * 1000 + KVZ.audioIdleMs);
    },

    // The picture pixel under a point of the page.
    picturePoint: function(event) {
      var rect = KVZ.element('screen').getBoundingClientRect();
      return [Math.floor((event.clientX - rect.left) * KVZ.width / rect.width),
              Math.floor((event.clientY - rect.top) * KVZ.height / rect.height)];
    },

    buttonBit: function(event) {
      return event.button === 0 ? 1 : event.button === 2 ? 2 : event.button === 1 ? 4 : 0;
    },

    onKeyDown: function(event) {
      KVZ.startAudio();
      if (event.key === 'F11' || (event.key === 'Enter' && event.altKey)) {
        event.preventDefault();
        if (!event.repeat) KVZ.toggleFullScreen();
        return;
      }
      // The browser's own shortcuts stay the browser's (AltGr, which some
      // systems report as Ctrl and Alt, types letters); a key that an input
      // method is composing arrives as text instead.
      var altGraph = event.getModifierState && event.getModifierState('AltGraph');
      if ((event.ctrlKey && !altGraph) || event.metaKey || event.isComposing || event.key === 'Unidentified' ||
          event.key === 'Process' || event.keyCode === 229) {
        return;
      }
      if (event.key.length > 1 && /^(Shift|Control|Alt|AltGraph|Meta|CapsLock|NumLock|Dead)$/.test(event.key)) return;
      event.preventDefault();
      KVZ.post(1, [], event.key === 'Tab' && event.shiftKey ? 'Shift+Tab' : event.key);
    },

    // Ctrl+V or Shift+Insert: the text goes to the program whole, cut far
    // beyond what its name field holds.
    pasteLimit: 256,
    onPaste: function(event) {
      if (event.target === KVZ.element('typing')) return;
      var text = event.clipboardData ? event.clipboardData.getData('text') : '';
      event.preventDefault();
      if (text) KVZ.post(7, [], Array.from(text).slice(0, KVZ.pasteLimit).join(''));
    },

    // Text from a phone's on-screen keyboard, typed into the hidden field.
    // Predictive keyboards compose a word in place and replace what they
    // wrote (П, Пе, Пер, Пера; a correction replaces a range), so the field
    // keeps what was typed and the game gets only the change: a Backspace
    // for every character gone past the part that stayed, then the new ones.
    typed: '',

    onTyping: function(event) {
      var now = event.target.value;
      var was = KVZ.typed;
      var kept = 0;
      while (kept < was.length && kept < now.length && was[kept] === now[kept]) ++kept;
      for (var gone = Array.from(was.slice(kept)).length; gone > 0; --gone) KVZ.post(1, [], 'Backspace');
      // One character an event, so that no text is too long to hand over.
      for (var character of now.slice(kept)) KVZ.post(2, [], character);
      KVZ.typed = now;
    },

    // Keys the field has nothing to delete for, and Enter, still reach the game.
    onBeforeTyping: function(event) {
      if (event.inputType === 'deleteContentBackward' && !event.target.value) KVZ.post(1, [], 'Backspace');
      else if (event.inputType === 'insertLineBreak') KVZ.post(1, [], 'Enter');
    },

    // Focused afresh, the field starts empty: the name so far is the game's.
    onTypingFocus: function(event) {
      event.target.value = '';
      KVZ.typed = '';
    },

    onPointer: function(event) {
      var point = KVZ.picturePoint(event);
      KVZ.post(3, point);
      if (event.type === 'pointerdown') {
        KVZ.startAudio();
        if (event.pointerType === 'touch') KVZ.element('keyboard').hidden = false;
        try { event.target.setPointerCapture(event.pointerId); } catch (e) {}
        KVZ.post(4, [KVZ.buttonBit(event), event.pointerType === 'touch' ? 1 : 0]);
        event.preventDefault();
      } else if (event.type === 'pointerup' || event.type === 'pointercancel') {
        KVZ.post(5, [KVZ.buttonBit(event)]);
      }
    },

    start: function() {
      var canvas = KVZ.element('screen');
      KVZ.layout();
      // The stage changes with the window, with full screen and with the
      // help line wrapping.
      if (window.ResizeObserver) new ResizeObserver(KVZ.layout).observe(KVZ.element('stage'));
      else window.addEventListener('resize', KVZ.layout);
      document.addEventListener('fullscreenchange', KVZ.layout);
      window.addEventListener('keydown', KVZ.onKeyDown);
      window.addEventListener('paste', KVZ.onPaste);
      ['pointerdown', 'pointermove', 'pointerup', 'pointercancel'].forEach(function(type) {
        canvas.addEventListener(type, KVZ.onPointer);
      });
      canvas.addEventListener('contextmenu', function(event) { event.preventDefault(); });
      var typing = KVZ.element('typing');
      typing.addEventListener('input', KVZ.onTyping);
      typing.addEventListener('beforeinput', KVZ.onBeforeTyping);
      typing.addEventListener('focus', KVZ.onTypingFocus);
      var fullScreen = KVZ.element('fullscreen');
      if (!KVZ.element('stage').requestFullscreen) fullScreen.hidden = true;
      fullScreen.addEventListener('click', function() { KVZ.startAudio(); KVZ.toggleFullScreen(); });
      var keyboard = KVZ.element('keyboard');
      if (navigator.maxTouchPoints > 0) keyboard.hidden = false;
      keyboard.addEventListener('click', function() { KVZ.startAudio(); KVZ.element('typing').focus(); });
      KVZ.element('again').addEventListener('click', function() { location.reload(); });
      var menu = KVZ.element('menu');
      menu.addEventListener('click', function() {
        var open = document.body.classList.toggle('menu-open');
        menu.setAttribute('aria-expanded', String(open));
      });
      // Leaving the page is the window's close: the program ends its own
      // way, the list written, before the page goes.
      window.addEventListener('pagehide', function() { KVZ.post(6); });
      window.addEventListener('pageshow', function(event) { if (event.persisted && KVZ.ended) location.reload(); });
      // Back in view: show at once what changed meanwhile.
      document.addEventListener('visibilitychange', KVZ.wakeUp);
    },

    // The loading line goes when the program first shows anything.
    clearLoadingLine: function() { KVZ.element('loading').hidden = true; },

    showText: function(show) {
      KVZ.element('screen').hidden = show;
      KVZ.element('text').hidden = !show;
    },
  },

  kvz_page_show_picture__deps: ['$KVZ'],
  kvz_page_show_picture: function() {
    try {
      KVZ.context = KVZ.context || KVZ.element('screen').getContext('2d', {alpha: false});
    } catch (e) {
      KVZ.context = null;
    }
    if (!KVZ.context) return 0;
    KVZ.clearLoadingLine();
    KVZ.showText(false);
    KVZ.layout();
    return 1;
  },

  kvz_page_show_text__deps: ['$KVZ'],
  kvz_page_show_text: function() { KVZ.showText(true); },

  kvz_page_write_text__deps: ['$KVZ'],
  kvz_page_write_text: function(bytes, length) {
    var text = KVZ.element('text');
    KVZ.clearLoadingLine();
    if (KVZ.element('screen').hidden) text.hidden = false;
    // The program's text screen bytes, one character each.
    var s = '';
    for (var i = 0; i < length; ++i) s += String.fromCharCode(HEAPU8[bytes + i]);
    text.textContent += s;
  },

  kvz_page_present__deps: ['$KVZ'],
  kvz_page_present: function(rgba, x, y, w, h) {
    if (!KVZ.context) return;
    // Only the changed rectangle is copied: a moved pointer is a few hundred
    // bytes, not the whole picture.
    var image = KVZ.image;
    if (!image || image.width !== w || image.height !== h) image = KVZ.image = KVZ.context.createImageData(w, h);
    image.data.set(HEAPU8.subarray(rgba, rgba + w * h * 4));
    KVZ.context.putImageData(image, x, y);
    if (!document.body.dataset.firstPictureMs) {
      document.body.dataset.firstPictureMs = performance.now().toFixed(1);
      kvzLoad.keepSite();
    }
  },

  kvz_page_wait__deps: ['$KVZ'],
  kvz_page_wait: function(ms) {
    return Asyncify.handleSleep(function(wakeUp) {
      // An ended program sleeps for good.
      if (KVZ.ended) return;
      var timer = 0;
      KVZ.wake = function() {
        clearTimeout(timer);
        wakeUp();
      };
      if (ms >= 0) timer = setTimeout(KVZ.wakeUp, ms);
    });
  },

  kvz_page_next_event__deps: ['$KVZ'],
  kvz_page_next_event: function(fields, text, capacity) {
    var event = KVZ.events.shift();
    if (!event) return 0;
    for (var i = 0; i < event.fields.length; ++i) HEAP32[(fields >> 2) + i] = event.fields[i];
    stringToUTF8(event.text, text, capacity);
    return event.kind;
  },

  kvz_page_sound__deps: ['$KVZ'],
  kvz_page_sound: function(hz, ms) {
    var audio = KVZ.audio;
    if (!audio || !KVZ.audioUnlocked || !(ms > 0)) return;
    try {
      if (audio.state === 'suspended') audio.resume().catch(function() {});
      var start = Math.max(audio.currentTime, KVZ.audioCursor);
      var end = start + ms / 1000;
      if (hz > 0) {
        var tone = audio.createOscillator();
        tone.type = 'square';
        tone.frequency.value = hz;
        tone.connect(KVZ.audioGain);
        tone.start(start);
        tone.stop(end);
      }
      KVZ.audioCursor = end;
      KVZ.suspendAudioWhenIdle();
    } catch (e) {
      // No sound where there is no audio; the game goes on silently.
    }
  },

  kvz_page_now_ms: function() { return performance.now(); },

  kvz_page_local_time: function(fields) {
    var now = new Date();
    var values = [now.getHours(), now.getMinutes(), now.getSeconds(), now.getMilliseconds(),
                  now.getMonth() + 1, now.getDate()];
    for (var i = 0; i < values.length; ++i) HEAP32[(fields >> 2) + i] = values[i];
  },

  // Values are kept as text, one character a byte.
  kvz_page_store_length: function(key) {
    try {
      var value = localStorage.getItem(UTF8ToString(key));
      if (value === null) return -1;
      return /[^\x00-\xff]/.test(value) ? -2 : value.length;
    } catch (e) {
      return -2;
    }
  },

  kvz_page_store_keys: function(prefix, out, capacity) {
    var start = UTF8ToString(prefix);
    var text = '';
    try {
      for (var i = 0; i < localStorage.length; ++i) {
        var key = localStorage.key(i);
        if (key !== null && key.lastIndexOf(start, 0) === 0) text += key + '\n';
      }
    } catch (e) {
    }
    if (capacity > 0) stringToUTF8(text, out, capacity);
    return lengthBytesUTF8(text);
  },

  kvz_page_store_move: function(from, to, reason, capacity) {
    var source = UTF8ToString(from), target = UTF8ToString(to);
    try {
      var value = localStorage.getItem(source);
      if (value === null) throw new Error('NotFound');
      localStorage.setItem(target, value);
      localStorage.removeItem(source);
      return 0;
    } catch (e) {
      stringToUTF8(String(e && (e.name === 'Error' ? e.message : e.name) || e), reason, capacity);
      return 1;
    }
  },

  kvz_page_tab_mark__deps: ['$KVZ'],
  kvz_page_tab_mark: function(out, capacity) {
    if (!KVZ.tabMark) {
      var words = new Uint32Array(2);
      try {
        crypto.getRandomValues(words);
      } catch (e) {
        words[0] = Math.random() * 4294967296;
        words[1] = Date.now() % 4294967296;
      }
      KVZ.tabMark = words[0].toString(36) + words[1].toString(36);
    }
    stringToUTF8(KVZ.tabMark, out, capacity);
  },

  kvz_page_store_read: function(key, bytes) {
    var value = localStorage.getItem(UTF8ToString(key));
    for (var i = 0; i < value.length; ++i) HEAPU8[bytes + i] = value.charCodeAt(i) & 0xFF;
  },

  kvz_page_store_write: function(key, bytes, length, reason, capacity) {
    var value = '';
    for (var i = 0; i < length; ++i) value += String.fromCharCode(HEAPU8[bytes + i]);
    try {
      localStorage.setItem(UTF8ToString(key), value);
      return 0;
    } catch (e) {
      stringToUTF8(String(e && e.name || e), reason, capacity);
      return 1;
    }
  },

  kvz_page_store_remove: function(key) {
    try {
      localStorage.removeItem(UTF8ToString(key));
    } catch (e) {
    }
  },

  // The data files, fetched before the program started (pre.js).
  kvz_page_data_length__deps: ['$KVZ'],
  kvz_page_data_length: function(name) {
    var data = KVZ.files[UTF8ToString(name).toUpperCase()];
    return data ? data.length : -1;
  },

  kvz_page_data_read__deps: ['$KVZ'],
  kvz_page_data_read: function(name, bytes) {
    HEAPU8.set(KVZ.files[UTF8ToString(name).toUpperCase()], bytes);
  },

  kvz_page_notice__deps: ['$KVZ'],
  kvz_page_notice: function(text, ms) {
    var notice = KVZ.element('notice');
    KVZ.element('notice-text').textContent = UTF8ToString(text);
    KVZ.element('retry').hidden = true;
    notice.hidden = false;
    clearTimeout(KVZ.noticeTimer);
    KVZ.noticeTimer = setTimeout(function() { notice.hidden = true; }, ms);
  },

  kvz_page_program_ended__deps: ['$KVZ'],
  kvz_page_program_ended: function(status) {
    KVZ.ended = true;
    KVZ.events = [];
    KVZ.showText(true);
    KVZ.element('again').hidden = false;
    // A start-up failure: the program's own words on its text screen, the
    // page's in Cyrillic above them (unless a file did not arrive, which
    // the page has told already).
    if (status === kvzStartUpFailed && !kvzLoad.failed) kvzLoad.tell(kvzTexts.startFailed);
    document.body.dataset.state = 'ended';
    document.body.dataset.status = status;
    kvzLoad.keepSite();
  },
});
