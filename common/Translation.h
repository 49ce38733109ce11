#pragma once
// The translation layer: GNU gettext catalogues of the domain "default" under
// <program folder>/locale/<lang>/LC_MESSAGES/default.mo. Without a catalogue (or before
// InitTranslation) every text comes back unchanged.

#include <string>

// Binds the domain to the program's folder and picks the language: the environment
// variable LANG, else the user's locale. Call once at start, before other threads run.
void InitTranslation(const std::string& programFolder);

// True while the texts come back in Russian, the language they are written in: before
// InitTranslation, without a catalogue for the chosen language, or with a Russian one.
bool TextsInRussian();

// The text in the chosen language (UTF-8).
std::string Translate(const char* text);
std::string Translate(const std::string& text);
