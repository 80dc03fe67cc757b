// The question bank PITANJA.DAT as the game reads it (loading, the
// playability check, decoding of every record) and as the bank tool reads it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bank_check.h"
#include "bank_format.h"
#include "fuzz_target.h"
#include "quiz/bank.h"
#include "quiz/selection.h"

namespace {

// The selection only draws random numbers; no machine is behind it.
struct NoMachine final : kvz::Platform {
  bool openGraphics() override { return true; }
  void closeGraphics() override {}
  void writeText(std::string_view) override {}
  void waitPoint(const kvz::Screen&, int64_t) override {}
  int64_t monotonicMs() override { return 0; }
  std::string pollKey() override { return {}; }
  int detectMouse() override { return 0; }
  void readMouseMotion(int& dx, int& dy) override { dx = dy = 0; }
  int readMouseButtons() override { return 0; }
  void sound(int, double) override {}
  int64_t centisecondsSinceMidnight() override { return 0; }
  kvz::MonthDay currentDate() override { return {}; }
};

}  // namespace

KVZ_FUZZ_TARGET {
  using namespace kvz;
  const std::vector<uint8_t> file(data, data + size);
  static QuestionBank bank;
  quiz::loadQuestionBank(bank, file);
  KVZ_FUZZ_CHECK(bank.questionCount >= 0 && bank.questionCount <= bankCapacity + 1);
  const bool playable = quiz::bankIsPlayable(bank);
  KVZ_FUZZ_CHECK(!playable || bank.questionCount <= bankCapacity);
  const int records = std::min(bank.questionCount, bankCapacity);
  for (int i = 1; i <= records; ++i) {
    const DecodedQuestion q = quiz::decodeQuestion(bank.questionTexts[i]);
    if (playable) KVZ_FUZZ_CHECK(q.answerCount >= 2 && q.answerCount <= 4);
  }
  if (playable) {
    // A bank start-up accepts carries a whole cycle of games, each question
    // from the groups the game asks.
    static NoMachine machine;
    static auto device = std::make_unique<Device>(machine);
    static QuestionSelection selection;
    selection = QuestionSelection{};
    platform::seedRandom(*device, static_cast<float>(size));
    quiz::initQuestionOrder(*device, bank, selection);
    for (int game = 1; game <= 2 * quiz::gamesPerCycle; ++game) {
      quiz::advanceGameCycle(*device, bank, selection);
      quiz::selectGameQuestions(*device, bank, selection, selection.gamesPlayed);
      for (int k = 1; k <= gameLength; ++k)
        KVZ_FUZZ_CHECK(selection.gameQuestions[k] >= 1 && selection.gameQuestions[k] <= bank.groupEnds[6]);
    }
  }

  bank::Diagnostics problems;
  const bank::BankContents contents =
      bank::readBank("PITANJA.DAT", std::string_view(reinterpret_cast<const char*>(data), size), problems);
  bank::checkBankLimits(contents, "PITANJA.DAT", problems);
  for (const bank::Diagnostic& d : problems) KVZ_FUZZ_CHECK(!bank::formatDiagnostic(d).empty());
  return 0;
}
