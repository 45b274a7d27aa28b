// Passes a call on to a handler chosen by the caller: the handler's operation with the same
// arguments, or the empty answer (0, null, nothing) when no handler was chosen.
#pragma once

#include <utility>

template <typename Handler, typename Result, typename... Params, typename... Args>
Result ForwardCall(Handler* handler, Result (Handler::*operation)(Params...), Args&&... args) {
    if (!handler)
        return Result();
    return (handler->*operation)(std::forward<Args>(args)...);
}
