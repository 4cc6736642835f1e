// SQL texts as the layer reads them: split into tokens, and translated from
// the way Access reads names in brackets into what the engine runs (bracketed
// names that name nothing of the statement become named parameters).
#pragma once
#include <string>
#include <vector>

namespace daodb {

class Engine;

struct Token {
  enum Kind { Space, Comment, Word, Number, String, Quoted, Bracketed, Other };
  Kind kind;
  size_t at;
  size_t length;
  std::string text;  // as written
  // The name a word or a quoted or bracketed name stands for.
  std::string name() const;
  bool isName() const { return kind == Word || kind == Quoted || kind == Bracketed; }
  bool is(char const *upperWord) const;  // a word, without regard to case
  bool significant() const { return kind != Space && kind != Comment; }
};

std::vector<Token> Tokenize(std::string const &sql);

// The DAO query type of a statement by its first word.
short StatementType(std::string const &sql);

struct TranslatedSql {
  std::string sql;                  // for the engine
  std::vector<std::string> params;  // parameter names in order of first use
  long generation = 0;              // of the schema it was made for
  std::string firstWord;            // upper case: SELECT, INSERT, ...
  bool grouped = false;             // DISTINCT, grouping, aggregates or compound selects
  size_t afterSelect = std::string::npos; // in sql: just behind a leading SELECT
  bool trailing = false;            // something follows the statement's ';'
};

// The engine's name of parameter i (from 0): ":daodb_p1", ...
std::string ParamName(size_t i);
TranslatedSql TranslateSql(Engine &engine, std::string const &sql);

} // namespace daodb
