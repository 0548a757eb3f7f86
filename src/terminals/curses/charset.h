#pragma once
// Whether the terminal is spoken to in UTF-8: the locale's own charset, or,
// on a system without locale data (a fully static build, say), the charset
// that the locale variables name.

namespace console {

// Sets the locale from the environment; where the system cannot load it, a
// UTF-8 locale of its own stands in when the variables ask for UTF-8.
void ChooseLocale();

// True when the first of LC_ALL, LC_CTYPE and LANG that is set and not
// empty names the UTF-8 charset ("en_GB.UTF-8", "C.utf8").
bool LocaleNamesUtf8(const char* lcAll, const char* lcCtype, const char* lang);

// UTF-8 by the locale in force, or by the variables' word where the chosen
// locale could not be loaded.
bool Utf8Locale();

// The C library can turn wide characters into UTF-8 itself.
bool LibraryUtf8();

}  // namespace console
