#pragma once

// The interface language set for a scope, the one before it restored afterwards.

#include "platform/core/Language.h"

class InterfaceLanguage
{
public:
    explicit InterfaceLanguage(bool english) : old_(platform::core::english())
    {
        platform::core::setEnglish(english);
    }
    ~InterfaceLanguage() { platform::core::setEnglish(old_); }
    InterfaceLanguage(const InterfaceLanguage &) = delete;
    InterfaceLanguage &operator=(const InterfaceLanguage &) = delete;

private:
    bool old_;
};
