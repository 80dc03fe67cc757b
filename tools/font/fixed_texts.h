// The program's fixed texts that must fit their places on the 640x480
// screen, as stored bytes; shared by the fit test and the preview sheet.
#pragma once
#include <array>
#include <string_view>

namespace kvz::font {

struct PlacedText {
  std::string_view bytes;
  int x;       // where the game starts drawing it
  int maxEnd;  // the pen must end at or before this x
};

// Button labels drawn at box x + 6 must keep 3 px clear of the box's right
// edge, so a label fits when 6 + width <= box width - 3.
struct ButtonLabel {
  std::string_view bytes;
  int boxWidth;
};
inline constexpr std::array<ButtonLabel, 14> buttonLabels{{
    {"KVIZOTEK", 77}, {"LISTA", 57}, {"RE^, D\x84VE...", 101}, {"KRAJ", 49}, {"A", 22}, {"B", 22},
    {"V", 22}, {"G", 22}, {"DAQ\x91" "E", 52}, {"PREKID\x84", 69}, {"D\x84UGM\x8d" "E ZA BOSONOGE", 164},
    {"IZLAZ", 58}, {"D\x84" "A", 30}, {"NE", 30},
}};
inline constexpr int buttonTextInset = 6;
inline constexpr int buttonRightMargin = 3;

// The long button label is later wiped by drawing 19 blanks over it.
inline constexpr std::string_view wipedLabel = "D\x84UGM\x8d" "E ZA BOSONOGE";
inline constexpr int wipeBlanks = 19;

inline constexpr std::array<PlacedText, 25> placedTexts{{
    // Closing line of a finished game.
    {"GOTOVO JE, GOTOVO!", 0, 155},
    // Game screen, right-hand column.
    {"Broj ta~nih", 535, 624}, {"odgovora", 546, 624}, {"Broj", 563, 624},
    {"neta~nih i", 537, 624}, {"neiskazanih", 534, 624}, {"odgovora", 548, 624},
    {"Utro{\xbb" "eno", 542, 624}, {"vrem\xad" "e", 558, 624},
    // Game summary.
    {"Broj ta~nih odgovora:", 30, 208}, {"Broj opanaka:", 30, 208},
    {"Neutro{\xbb" "eno vrem\xad" "e:", 30, 200}, {"Broj bodova:", 280, 378}, {"SVEGA:", 320, 378},
    // Closing screen, inside the frame 106..494; the name sits in a red box 200..373.
    {"Ako igrate loto, ne", 210, 494}, {"igrajte bez ra~unara!", 207, 494},
    {"Z E N I T   K O M\x8d B", 207, 372},
    {"Vrhunski program\xad za izradu loto sistem\xad" "a", 140, 494},
    // Ranking screen.
    {"@\x80" "elite li da upi{\xbb" "ete svoje im\xad" "e?", 130, 395}, {"KVIZORANG", 225, 640},
    {"Nem\xad" "a podataka", 205, 640},
    // Game messages.
    {"Vrem\xad" "e za odgovor je isteklo! Ta~an je odgovor G.", 55, 516},
    {"Pogre{\xbb" "ili ste! Ta~an je odgovor G.", 55, 516},
    {"Niste odgovorili. Ta~an je odgovor G.", 55, 516},
    {"PITAW\x97" "E BROJ 20", 25, 516},
}};

// Sample lines in UTF-8: every letter, digits and punctuation, and typical
// question and answer texts.
inline constexpr std::array<std::string_view, 14> sampleLines{{
    "АБВГДЂЕЖЗИЈКЛЉМНЊОПРСТЋУФХЦЧЏШ",
    "абвгдђежзијклљмнњопрстћуфхцчџш",
    "0123456789 !\"#$%&'()*+,-./:;<=>?_",
    "Који је српски владар издао Законик 1349. године?",
    "Џак, ђак, ћерка, жаба, човек, шума, љубав, њива, фењер.",
    "ЊЕГОШ - ШАХОВСКИ ЋУП - ЂУРЕК - ЖИТО - ЉУБИЦА - ЏЕП",
    "Домаћица је спремила чорбу, питу и колаче за славу.",
    "Млада Босна, Гаврило Принцип, Сарајево, 28. јун 1914.",
    "Ој, Мораво, моје село равно! Где си била, кошуто моја?",
    "Вук Стефановић Караџић реформисао је српски језик и писмо.",
    "Манастири Студеница, Жича, Милешева и Сопоћани.",
    "Фудбал, шах, кошарка; ватерполо и тенис (1:0).",
    "Пљескавица, ћевапи, гибаница и погача са сиром.",
    "Чувени научник Никола Тесла рођен је у Смиљану 1856. године.",
}};

// Running text for the paragraph fit check: the paragraph printer breaks it
// at 60 or 61 bytes a line.
inline constexpr std::string_view typicalParagraph =
    "Стефан Немања је основао манастир Студеницу, а његов син Сава постао је "
    "први српски архиепископ. Душанов законик донет је на сабору у Скопљу 1349. "
    "године и допуњен пет година касније. Вук Стефановић Караџић реформисао је "
    "ћирилицу по начелу пиши као што говориш, а Ђура Даничић превео је Стари "
    "завет. Њихов рад прихваћен је тек после дуге борбе. Бој на Косову вођен је "
    "на Видовдан 1389. године; кнез Лазар и Милош Обилић погинули су у бици. "
    "Чувени научник Никола Тесла рођен је у Смиљану, у Лици, а Михајло Пупин у "
    "Идвору у Банату. Љубав према завичају опевали су Јован Јовановић Змај, "
    "Десанка Максимовић и Љубомир Симовић. Шта је гусле, а шта фрула?";

}  // namespace kvz::font
