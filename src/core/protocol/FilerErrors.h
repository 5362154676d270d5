#pragma once

#include "foundation/Errors.h"

// Failures of the component stream of the protocol records.
class EFilerError : public EKCentralError
{
public:
    using EKCentralError::EKCentralError;
};

// A stream that cannot be read: wrong signature, cut short, unknown property
// or a value of the wrong type.
class EReadError : public EFilerError
{
public:
    using EFilerError::EFilerError;
};

// The stream names a class that is not registered.
class EClassNotFound : public EReadError
{
public:
    using EReadError::EReadError;
};

// A record that cannot be written (a text the code page cannot hold, a name too long).
class EWriteError : public EFilerError
{
public:
    using EFilerError::EFilerError;
};
