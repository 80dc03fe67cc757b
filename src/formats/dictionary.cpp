#include "formats/dictionary.h"

namespace kvz {

// Codes 129..254 standing for frequent letter groups, mostly word endings.
// 249 and 252 both stand for "sa"; no text contains a code, so one pass of
// expansion is complete.
constexpr std::array<DictionaryEntry, 108> textDictionary{{
    {129, "nda "},     {130, "ska "},     {133, "tka "},     {135, "sna "},   {136, "rna "},     {137, "sta "},
    {138, "{\273ta "}, {139, "rva "},     {140, "svi "},     {142, "rvi "},   {143, "ski "},     {144, "vni "},
    {146, "zni "},     {147, "tri "},     {148, "sti "},     {149, "ske "},   {150, "vke "},     {152, "tne "},
    {153, "dne "},     {154, "rne "},     {161, "vq\261e "}, {162, "ste "},   {163, "rve "},     {164, "sve "},
    {165, "sko "},     {167, "{\273no "}, {168, "~no "},     {169, "sto "},   {170, "{\273to "}, {171, "rvo "},
    {172, "ra "},      {174, "na "},      {175, "va "},      {176, "ka "},    {178, "ta "},      {179, "ja "},
    {180, "la "},      {181, "da "},      {182, "m\255a "},  {184, "za "},    {185, "ba "},      {186, "ca "},
    {188, "vi "},      {189, "ji "},      {190, "ki "},      {191, "li "},    {193, "ni "},      {194, "ri "},
    {195, "ci "},      {196, "ti "},      {197, "je "},      {198, "ke "},    {199, "m\255e "},  {200, "ne "},
    {201, "q\261e "},  {202, "se "},      {203, "te "},      {204, "ve "},    {205, "w\267e "},  {206, "ko "},
    {207, "no "},      {208, "to "},      {209, "vo "},      {210, "ju "},    {211, "ku "},      {212, "nu "},
    {213, "su "},      {214, "ca"},       {215, "da"},       {216, "ja"},     {217, "ka"},       {218, "la"},
    {219, "m\255a"},   {220, "na"},       {221, "ra"},       {222, "ta"},     {223, "va"},       {224, "za"},
    {225, "w\267a"},   {226, "je"},       {227, "le"},       {228, "m\255e"}, {229, "ne"},       {230, "q\261e"},
    {231, "re"},       {232, "se"},       {233, "te"},       {234, "ve"},     {235, "w\267e"},   {236, "bi"},
    {237, "li"},       {238, "ni"},       {239, "pi"},       {240, "ri"},     {241, "ti"},       {242, "vi"},
    {243, "ko"},       {244, "no"},       {245, "po"},       {246, "ro"},     {247, "to"},       {248, "vo"},
    {249, "sa"},       {250, "ku"},       {251, "~e"},       {252, "sa"},     {253, "bo"},       {254, "do"},
}};

namespace {

constexpr size_t byteValues = 256;

// Each byte's text, or empty for a byte that stands for itself: the first
// entry of the table for its code, as a search in table order would find.
constexpr std::array<std::string_view, byteValues> expansions = [] {
  std::array<std::string_view, byteValues> table{};
  for (auto e = textDictionary.rbegin(); e != textDictionary.rend(); ++e) table[e->code] = e->text;
  return table;
}();

}  // namespace

std::string expandText(std::string_view text) {
  std::string result;
  result.reserve(text.size() * 2);
  for (char c : text) {
    const std::string_view expansion = expansions[static_cast<uint8_t>(c)];
    if (expansion.empty())
      result += c;
    else
      result += expansion;
  }
  return result;
}

}  // namespace kvz
