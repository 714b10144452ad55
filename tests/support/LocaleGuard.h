#pragma once
// Test helpers: a default locale for the duration of a scope, and readable QString failures.
#include <QLocale>
#include <QString>

#include <ostream>

// The texts depend on the default locale; each test sets the one it checks and restores the
// previous one, so that the tests do not depend on the machine's locale or on their order.
class LocaleGuard {
public:
    explicit LocaleGuard(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleGuard() { QLocale::setDefault(previous_); }
    LocaleGuard(const LocaleGuard&) = delete;
    LocaleGuard& operator=(const LocaleGuard&) = delete;

private:
    QLocale previous_;
};

inline QLocale PolishLocale() { return QLocale(QLocale::Polish, QLocale::Poland); }
inline QLocale UsEnglishLocale() { return QLocale(QLocale::English, QLocale::UnitedStates); }

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
