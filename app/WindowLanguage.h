#pragma once
// The language of Qt's own dialogs and buttons: the window speaks Polish, so the file dialog and
// the message boxes do too ("Anuluj", not "Cancel").
class QCoreApplication;

// Installs Qt's Polish translations (Debian's qt6-translations-l10n) into the application; false
// when they are not on the machine, and then Qt's own texts stay English.
bool InstallWindowLanguage(QCoreApplication& application);
