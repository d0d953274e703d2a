#pragma once

#include "core/wording.h"

// The texts of core/update that are both logged and shown are translated in the context
// "Update": the log keeps the English source, the window gets it in the user's language.
template<typename... Args>
WordedText update_text(const char *source, const Args &...args)
{
    return worded_text("Update", source, args...);
}
