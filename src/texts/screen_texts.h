// The program's fixed screen texts, each written once in UTF-8 and held in
// the program's encoding, with the place it is drawn and how far it may
// reach. The game draws them from here and the font's fit check measures
// them from here.
#pragma once
#include <array>
#include <string_view>

#include "formats/encoding.h"
#include "formats/font_file.h"

namespace kvz::texts {

struct PlacedText {
  std::string_view bytes;
  int x;       // where the game starts drawing it
  int maxEnd;  // the pen must end at or before this x
};

// A button's label is drawn at the box's x + 6 and must keep 3 px clear of
// its right edge, so it fits when 6 + width <= box width - 3.
struct ButtonLabel {
  std::string_view bytes;
  int boxWidth;
};
inline constexpr int buttonTextInset = 6;
inline constexpr int buttonTextDrop = 5;
inline constexpr int buttonRightMargin = 3;

// ---- Button labels ----
inline constexpr ButtonLabel menuQuizLabel{"КВИЗОТЕК"_kvz, 77};
inline constexpr ButtonLabel menuListLabel{"ЛИСТА"_kvz, 57};
inline constexpr ButtonLabel menuAboutLabel{"РЕЧ, ДВЕ..."_kvz, 101};
inline constexpr ButtonLabel menuEndLabel{"КРАЈ"_kvz, 49};
inline constexpr std::array<ButtonLabel, 4> answerLabels{{{"А"_kvz, 22}, {"Б"_kvz, 22}, {"В"_kvz, 22}, {"Г"_kvz, 22}}};
// ДАЉЕ, kept as the letter codes it has always been drawn from: its Д is
// the wide letter's left cell alone.
inline constexpr ButtonLabel nextLabel{"DAQ\221E", 52};
inline constexpr ButtonLabel breakOffLabel{"ПРЕКИД"_kvz, 69};
inline constexpr ButtonLabel barefootLabel{"ДУГМЕ ЗА БОСОНОГЕ"_kvz, 164};
inline constexpr ButtonLabel aboutExitLabel{"ИЗЛАЗ"_kvz, 58};
inline constexpr ButtonLabel yesLabel{"ДА"_kvz, 30};
inline constexpr ButtonLabel noLabel{"НЕ"_kvz, 30};
inline constexpr ButtonLabel rankingExitLabel{"ИЗЛАЗ"_kvz, 58};
inline constexpr ButtonLabel nameFieldLabel{"_", 185};

// The barefoot button's label is wiped at the end of a game by drawing this
// many blanks over it.
inline constexpr int barefootWipeBlanks = 19;

// ---- The game: the column beside the play panel ----
inline constexpr PlacedText correctLabel1{"Број тачних"_kvz, 535, 624};
inline constexpr PlacedText correctLabel2{"одговора"_kvz, 546, 624};
inline constexpr PlacedText missLabel1{"Број"_kvz, 563, 624};
inline constexpr PlacedText missLabel2{"нетачних и"_kvz, 537, 624};
inline constexpr PlacedText missLabel3{"неисказаних"_kvz, 534, 624};
inline constexpr PlacedText missLabel4{"одговора"_kvz, 548, 624};
inline constexpr PlacedText timeLabel1{"Утрошено"_kvz, 542, 624};
inline constexpr PlacedText timeLabel2{"време"_kvz, 558, 624};

// ---- The game: the question and the verdicts ----
// Followed by the question's number.
inline constexpr PlacedText questionNumber{"ПИТАЊЕ БРОЈ "_kvz, 25, 516};
inline constexpr std::string_view widestQuestionNumber = "20";
// A verdict followed by the right answer's letter, at the verdict's x.
inline constexpr PlacedText timeUpVerdict{"Време за одговор је истекло! "_kvz, 55, 516};
inline constexpr PlacedText missVerdict{"Погрешили сте! "_kvz, 55, 516};
inline constexpr PlacedText skipVerdict{"Нисте одговорили. "_kvz, 55, 516};
inline constexpr PlacedText rightVerdict{"Одговор је тачан!"_kvz, 55, 516};
inline constexpr std::string_view correctAnswerIs = "Тачан је одговор "_kvz;
inline constexpr std::array<std::string_view, 4> answerLetters{"А."_kvz, "Б."_kvz, "В."_kvz, "Г."_kvz};
// Paragraphs under the verdict.
inline constexpr std::string_view firstOpanakLost =
    "Ово је треће питање без тачног одговора. Изгубили сте један опанак."_kvz;
inline constexpr std::string_view bothOpanciLost =
    "Ово је шесто питање на које нисте тачно одговорили. Изгубили сте оба опанка."_kvz;

// ---- The game summary ----
inline constexpr std::string_view gameOver = "Испитивање завршено."_kvz;
inline constexpr PlacedText finished{"ГОТОВО ЈЕ, ГОТОВО!"_kvz, 0, 155};
inline constexpr PlacedText correctCount{"Број тачних одговора:"_kvz, 30, 208};
inline constexpr PlacedText opanciCount{"Број опанака:"_kvz, 30, 208};
inline constexpr PlacedText unspentTime{"Неутрошено време:"_kvz, 30, 200};
inline constexpr PlacedText points{"Број бодова:"_kvz, 280, 378};
inline constexpr PlacedText total{"СВЕГА:"_kvz, 320, 378};

// ---- The title screen ----
// When the list found at start could not be used.
inline constexpr std::string_view damagedListKept = "Оштећена листа је сачувана под другим именом."_kvz;
// When it could not be read and could not be kept aside either.
inline constexpr PlacedText listUnreadable{"Листа резултата није могла да се прочита."_kvz, 20, 630};
inline constexpr PlacedText resultsNotSaved{"Резултати овог пута неће бити уписани."_kvz, 20, 630};

// ---- The ranking screen ----
inline constexpr PlacedText rankingTitle{"КВИЗОРАНГ"_kvz, 225, 640};
inline constexpr PlacedText noData{"Нема података"_kvz, 205, 640};
inline constexpr PlacedText nameQuestion{"Желите ли да упишете своје име?"_kvz, 130, 395};
inline constexpr std::string_view listNotSaved = "Листа није уписана на диск!"_kvz;
// The same where the list is kept in a web browser's storage; it ends
// before the exit button beside it.
inline constexpr PlacedText listNotSavedInBrowser{"Листа није сачувана у прегледачу!"_kvz, 130, 405};

// ---- The closing screen, inside the frame 106..494; the name sits in a red
// box 200..373 ----
inline constexpr PlacedText lottoLine1{"Ако играте лото, не"_kvz, 210, 494};
inline constexpr PlacedText lottoLine2{"играјте без рачунара!"_kvz, 207, 494};
inline constexpr PlacedText makerName{"З Е Н И Т   К О М Б"_kvz, 207, 372};
inline constexpr PlacedText lottoLine3{"Врхунски програм за израду лото система"_kvz, 140, 494};
inline constexpr PlacedText makersLine{"Тим КВИЗОТЕК, јавите се на страници пројекта"_kvz, 153, 494};
inline constexpr std::string_view listNotWritten = "Грешка: листа резултата није уписана на диск!"_kvz;
inline constexpr PlacedText listNotWrittenInBrowser{"Грешка: листа није сачувана у прегледачу!"_kvz, 130, 494};

// ---- The about screen: paragraphs ended by "*", "#" a blank line, "##"
// the end ----
inline constexpr auto ruleBytes = [] {
  std::array<char, 45> rule{};
  rule.fill(static_cast<char>(fontfile::horizontalRule));
  return rule;
}();
inline constexpr std::array<std::string_view, 22> aboutText{
    // Do you know what you do not know about Serbia... KVIZOTEK offers the answer.
    "Јесте ли сигурни да знате шта не знате о Србији, Србима, о српској "
    "култури и историји, о српском језику? КВИЗОТЕК вам нуди одговор на то "
    "питање, а може вам помоћи и да стекнете нека нова сазнања."_kvz,
    "*",
    "#",
    "*",
    // The terms: free to use and pass on, only unchanged and without payment.
    "Програм КВИЗОТЕК смете слободно да користите, умножавате и поклањате другима, али само у "
    "неизмењеном облику и без икакве наплате. Није дозвољено продавати га нити тражити било "
    "какву накнаду за његово умножавање и растурање. Ако вам се допада, препоручите га пријатељима."_kvz,
    "*",
    "#",
    "*",
    // The makers' thanks to the friends who helped gather the material.
    "Аутори са захвалношћу очекују примедбе и сугестије које би могле бити "
    "од користи за следећу верзију КВИЗОТЕКА, а уједно се захваљују многим "
    "пријатељима који су им помогли око прикупљања података и тако "
    "допринели напорима да програм угледа светлост дана."_kvz,
    "*",
    "#",
    "*",
    std::string_view(ruleBytes.data(), ruleBytes.size()),
    "*",
    "КВИЗОТЕК, верзија 1.0, јул 1996."_kvz,
    "*",
    // Credits: the makers and how to reach them.
    "Програм написао тим КВИЗОТЕК; јавите се преко странице пројекта."_kvz,
    "*",
    "Слике и слова нацртао тим КВИЗОТЕК."_kvz,
    "*",
    "##",
};

// ---- Everything the fit check measures ----
inline constexpr std::array<ButtonLabel, 14> buttonLabels{
    menuQuizLabel,   menuListLabel, menuAboutLabel, menuEndLabel,  answerLabels[0], answerLabels[1], answerLabels[2],
    answerLabels[3], nextLabel,     breakOffLabel,  barefootLabel, aboutExitLabel,  yesLabel,        noLabel,
};
inline constexpr std::array<PlacedText, 25> placedTexts{
    finished,
    correctLabel1,
    correctLabel2,
    missLabel1,
    missLabel2,
    missLabel3,
    missLabel4,
    timeLabel1,
    timeLabel2,
    correctCount,
    opanciCount,
    unspentTime,
    points,
    total,
    lottoLine1,
    lottoLine2,
    makerName,
    lottoLine3,
    rankingTitle,
    noData,
    nameQuestion,
    listUnreadable,
    resultsNotSaved,
    listNotSavedInBrowser,
    listNotWrittenInBrowser,
};
// ---- Words shown beside the picture, not in it (UTF-8, as they stand) ----
// On a touch screen, after the first tap on the break-off button.
inline constexpr std::string_view breakOffTapAgain = "Још један додир на ПРЕКИД у наредне три секунде завршава игру.";

// Drawn with the right answer's letter after them.
inline constexpr std::array<PlacedText, 3> verdicts{timeUpVerdict, missVerdict, skipVerdict};

}  // namespace kvz::texts
