// Build step: turns the message catalogue file into the C++ tables of LanguageMgr.
//   tv_message_table_gen <catalogue.tsv> <output.cpp> <count>
// A malformed catalogue stops the build with "<file>:<line>: error: ..." and writes nothing.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "game/localisation/catalogue/CatalogueParser.h"

namespace {

bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Writes beside the target and renames, so that an interrupted build leaves no half table.
bool WriteFile(const std::string& path, const std::string& text) {
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text;
    if (!out.flush()) return false;
  }
  return std::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: tv_message_table_gen <catalogue.tsv> <output.cpp> <count>\n";
    return 2;
  }
  const std::string input = argv[1];
  const std::string output = argv[2];
  const int count = std::atoi(argv[3]);
  if (count <= 0) {
    std::cerr << "tv_message_table_gen: the count must be a positive number, got \"" << argv[3] << "\"\n";
    return 2;
  }
  std::string text;
  if (!ReadFile(input, text)) {
    std::cerr << input << ": error: cannot read the message catalogue\n";
    return 1;
  }
  const auto parsed = message_catalogue::ParseCatalogue(text, count);
  if (!parsed.ok()) {
    std::cerr << input << ':';
    if (parsed.errorLine > 0) std::cerr << parsed.errorLine << ':';
    std::cerr << " error: " << parsed.error << '\n';
    return 1;
  }
  if (!WriteFile(output, message_catalogue::TablesSource(parsed.entries))) {
    std::cerr << output << ": error: cannot write the message tables\n";
    return 1;
  }
  return 0;
}
