#pragma once

#include <QLocale>

#include <clocale>
#include <string>

// Switches both Qt's default locale and the C library's locale to Bulgarian
// (decimal comma, other date order) for the lifetime of the object, so that
// tests of locale-independent text forms bite whatever the environment is.
// The machine must have the bg_BG.UTF-8 locale generated; Active() tells
// whether setlocale accepted it.
class ScopedBulgarianLocale
{
public:
    ScopedBulgarianLocale()
    {
        const char *current = std::setlocale(LC_ALL, nullptr);
        m_oldCLocale = current ? current : "C";
        m_active = std::setlocale(LC_ALL, "bg_BG.UTF-8") != nullptr;
        QLocale::setDefault(QLocale(QStringLiteral("bg_BG")));
    }
    ~ScopedBulgarianLocale()
    {
        QLocale::setDefault(m_oldQtLocale);
        std::setlocale(LC_ALL, m_oldCLocale.c_str());
    }
    ScopedBulgarianLocale(const ScopedBulgarianLocale &) = delete;
    ScopedBulgarianLocale &operator=(const ScopedBulgarianLocale &) = delete;

    bool Active() const { return m_active; }

private:
    QLocale m_oldQtLocale;
    std::string m_oldCLocale;
    bool m_active = false;
};

// Use at the start of a test body: skips the test when the locale is missing.
#define KC_USE_BULGARIAN_LOCALE(var)                                                                    \
    ScopedBulgarianLocale var;                                                                          \
    if (!var.Active())                                                                                  \
    GTEST_SKIP() << "the bg_BG.UTF-8 locale is not generated on this machine (locale-gen bg_BG.UTF-8)"
