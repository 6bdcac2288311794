#pragma once

#include "Exception.h"

#include <memory>
#include <type_traits>

// A document that the opener gives, or null when it cannot be opened (the
// openers throw for a file that is missing or unreadable).
template <typename Open>
auto openDocumentOrNull(Open open) -> std::unique_ptr<std::remove_pointer_t<decltype(open())>>
{
    using Document = std::remove_pointer_t<decltype(open())>;
    try {
        return std::unique_ptr<Document>(open());
    } catch (const Exception&) {
        return nullptr;
    }
}
