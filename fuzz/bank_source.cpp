// A UTF-8 question source as the bank tool reads and checks it; what it
// reads without complaint must also be storable in the bank, and the
// editor's lint takes whatever it reads.
#include <string_view>

#include "bank_check.h"
#include "bank_format.h"
#include "bank_lint.h"
#include "fuzz_target.h"

KVZ_FUZZ_TARGET {
  using namespace kvz::bank;
  Diagnostics problems;
  const Group group = parseSource("grupa1.txt", std::string_view(reinterpret_cast<const char*>(data), size), problems);
  checkQuestions(group, nullptr, problems);
  const Group* groups[] = {&group};
  checkDuplicates(groups, problems);
  Diagnostics style;  // apart: a fault of style still round-trips
  lintGroup(group, style);
  if (problems.empty()) {
    // A clean source comes back from the bank unchanged.
    Diagnostics again;
    const std::string bytes = writeBank({group});
    const BankContents read = readBank("PITANJA.DAT", bytes, again);
    KVZ_FUZZ_CHECK(again.empty() && read.groups.size() == 1);
    KVZ_FUZZ_CHECK(read.groups[0].questions.size() == group.questions.size());
    for (size_t i = 0; i < group.questions.size(); ++i) {
      KVZ_FUZZ_CHECK(read.groups[0].questions[i].question == group.questions[i].question);
      KVZ_FUZZ_CHECK(read.groups[0].questions[i].answers == group.questions[i].answers);
    }
  }
  return 0;
}
