// The question bank PITANJA.DAT as the game reads it (loading, the
// playability check, decoding of every record) and as the bank tool reads it.
#include <string_view>
#include <vector>

#include "bank_check.h"
#include "bank_format.h"
#include "fuzz_target.h"
#include "quiz/bank.h"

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

  bank::Diagnostics problems;
  const bank::BankContents contents =
      bank::readBank("PITANJA.DAT", std::string_view(reinterpret_cast<const char*>(data), size), problems);
  bank::checkBankLimits(contents, "PITANJA.DAT", problems);
  for (const bank::Diagnostic& d : problems) KVZ_FUZZ_CHECK(!bank::formatDiagnostic(d).empty());
  return 0;
}
