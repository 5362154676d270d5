#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// The system's errors: exceptions whose message is the Bulgarian text the
// operator sees. Subclasses tell callers what kind of failure passed.
class EKCentralError : public std::exception
{
public:
    explicit EKCentralError(QString message) : m_message(std::move(message)), m_what(m_message.toUtf8()) {}
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
};

// A statement the database refused, or a connection that is not open.
class EDatabaseError : public EKCentralError
{
public:
    explicit EDatabaseError(QString message, QString statement = {})
        : EKCentralError(std::move(message)), m_statement(std::move(statement)) {}
    const QString &statement() const noexcept { return m_statement; }

private:
    QString m_statement;
};

// A value outside the range an operation accepts.
class ERangeError : public EKCentralError
{
public:
    using EKCentralError::EKCentralError;
};

// A text that cannot be converted to the wanted value (dates, numbers, code page).
class EConvertError : public EKCentralError
{
public:
    using EKCentralError::EKCentralError;
};

// A broken programming contract (unequal parameter arrays, missing options, ...).
class EAssertionFailed : public EKCentralError
{
public:
    using EKCentralError::EKCentralError;
};

// Raises EAssertionFailed with `message` when `condition` is false.
inline void KcAssert(bool condition, const QString &message)
{
    if (!condition)
        throw EAssertionFailed(message);
}
