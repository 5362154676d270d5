#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

// Points the system's temporary folder (TMPDIR) at a folder of the test's own
// while it lives, so that folders the program makes there are seen by this
// test alone, whatever runs beside it. Restores the old value afterwards.
class ScopedTempDir
{
public:
    ScopedTempDir()
    {
        const char *old = std::getenv("TMPDIR");
        m_hadOld = old != nullptr;
        m_old = old ? QByteArray(old) : QByteArray();
        qputenv("TMPDIR", QFile::encodeName(m_root.path()));
    }
    ~ScopedTempDir()
    {
        if (m_hadOld)
            qputenv("TMPDIR", m_old);
        else
            qunsetenv("TMPDIR");
    }
    ScopedTempDir(const ScopedTempDir &) = delete;
    ScopedTempDir &operator=(const ScopedTempDir &) = delete;

    QString Path() const { return m_root.path(); }
    bool IsValid() const { return m_root.isValid(); }

private:
    QTemporaryDir m_root;
    QByteArray m_old;
    bool m_hadOld = false;
};
