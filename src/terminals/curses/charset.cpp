// The terminal's charset, from the locale the player's environment names.

#include "terminals/curses/charset.h"

#include <langinfo.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

namespace console {
namespace {

// The variables named UTF-8 but the system could not load their locale.
bool gUtf8WithoutLocaleData = false;

}  // namespace

bool LocaleNamesUtf8(const char* lcAll, const char* lcCtype, const char* lang) {
  const char* name = nullptr;
  for (const char* value : {lcAll, lcCtype, lang}) {
    if (value && *value) {
      name = value;
      break;
    }
  }
  if (!name) return false;
  // The charset follows the dot, and a modifier may follow it ("@euro").
  const char* dot = std::strchr(name, '.');
  if (!dot) return false;
  std::string charset;
  for (const char* c = dot + 1; *c && *c != '@'; ++c)
    if (*c != '-' && *c != '_') charset += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  return charset == "utf8";
}

void ChooseLocale() {
  if (std::setlocale(LC_ALL, "")) return;
  if (!LocaleNamesUtf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"))) return;
  // The characters' locale alone matters to the terminal: the C library's
  // own UTF-8 where it has one, and UTF-8 by word where it has none.
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) gUtf8WithoutLocaleData = true;
}

bool LibraryUtf8() { return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0; }

bool Utf8Locale() { return LibraryUtf8() || gUtf8WithoutLocaleData; }

}  // namespace console
