#include <algorithm>

#include "bank_length.h"
#include "formats/data_files.h"
#include "platform/device.h"
#include "quiz/bank.h"
#include "quiz/game.h"
#include "quiz/selection.h"
#include "shell/program.h"
#include "texts/text_mode_texts.h"
#include "ui/font.h"

namespace kvz::shell {
namespace {

void fatal(Program& p, const std::string& message) { platform::printText(p.device, "\n" + message + "\n"); }

// The load failure path once the display is in graphics mode.
bool loadFailureInGraphics(Program& p) {
  platform::setTextMode(p.device);
  fatal(p, texts::loadFailedLine(p.shell.currentFileName));
  return false;
}

}  // namespace

bool startUp(Program& p) {
  Device& d = p.device;
  Shell& s = p.shell;
  for (const std::string_view name :
       {datafiles::font, datafiles::bank, datafiles::opanakPicture, datafiles::titlePicture}) {
    s.currentFileName = name;
    const std::optional<uintmax_t> length = platform::dataFileLength(d.dataDirectory, s.currentFileName);
    const bool isBank = name == datafiles::bank;
    if (!length || (isBank && *length != expectedBankLength)) {
      fatal(p, texts::loadFailedLine(s.currentFileName));
      return false;
    }
  }
  const MonthDay today = platform::currentDate(d);
  s.randomSeed = platform::secondsSinceMidnight(d) + static_cast<float>(today.month) + static_cast<float>(today.day);
  platform::seedRandom(d, s.randomSeed);
  platform::armSecondTick(d, [&p] { quiz::meterTick(p.device, p.kit); });
  p.kit.mousePresent = platform::detectMouse(d);

  s.currentFileName = datafiles::font;
  const auto font = platform::readDataFile(d.dataDirectory, s.currentFileName);
  if (!font || font->size() < fontFileBytes) {
    fatal(p, texts::loadFailedLine(s.currentFileName));
    return false;
  }
  std::copy_n(font->begin(), fontFileBytes, p.kit.fontImage.begin());

  if (!platform::setGraphicsMode(d)) {
    fatal(p, std::string(texts::onlyVga));
    return false;
  }
  ranking::loadRanking(p.ranking, d.rankingDirectory);

  // A bank that does not hold together is refused rather than trusted.
  s.currentFileName = datafiles::bank;
  {
    // The file's bytes are let go once read: the picture's load reuses
    // their memory instead of touching more.
    const auto bank = platform::readDataFile(d.dataDirectory, s.currentFileName);
    if (!bank) return loadFailureInGraphics(p);
    quiz::loadQuestionBank(p.quiz.bank, *bank);
  }
  if (!quiz::bankIsPlayable(p.quiz.bank)) return loadFailureInGraphics(p);
  quiz::initQuestionOrder(d, p.quiz.bank, p.quiz.selection);

  s.currentFileName = datafiles::titlePicture;
  if (!platform::loadPictureFile(d.dataDirectory, s.currentFileName, d.pictureBuffer)) return loadFailureInGraphics(p);

  p.kit.layout = Layout{};
  platform::setGraphicsMode(d);
  ui::installFont(p.kit, p.kit.fontImage, fontfile::cellHeight);
  for (int i = 0; i < colourCount; ++i)
    display::setPaletteColour(d.screen, i, startPalette[i].r, startPalette[i].g, startPalette[i].b);
  return true;
}

}  // namespace kvz::shell
