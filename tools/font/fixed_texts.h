// The program's fixed texts that must fit their places on the 640x480
// screen, taken from the program's own table of them, and sample texts;
// shared by the fit test and the preview sheet.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "texts/screen_texts.h"

namespace kvz::font {

using texts::ButtonLabel;
using texts::buttonLabels;
using texts::buttonRightMargin;
using texts::buttonTextInset;

// The long button label is later wiped by drawing blanks over it.
inline constexpr std::string_view wipedLabel = texts::barefootLabel.bytes;
inline constexpr int wipeBlanks = texts::barefootWipeBlanks;

struct MeasuredText {
  std::string bytes;
  int x;       // where the game starts drawing it
  int maxEnd;  // the pen must end at or before this x
};

// Every placed text as the game draws it at its widest: the verdicts with the
// last answer's letter after them, the question number at 20.
inline std::vector<MeasuredText> placedTexts() {
  std::vector<MeasuredText> all;
  for (const texts::PlacedText& t : texts::placedTexts) all.push_back({std::string(t.bytes), t.x, t.maxEnd});
  for (const texts::PlacedText& t : texts::verdicts)
    all.push_back(
        {std::string(t.bytes) + std::string(texts::correctAnswerIs) + std::string(texts::answerLetters.back()), t.x,
         t.maxEnd});
  const texts::PlacedText& n = texts::questionNumber;
  all.push_back({std::string(n.bytes) + std::string(texts::widestQuestionNumber), n.x, n.maxEnd});
  return all;
}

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
