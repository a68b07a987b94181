/*
 * Keeps the option specs in one list, searched from the front by exact name.
 */
#include "app/OptionRegistry.h"

namespace app {
namespace {

std::vector<OptionSpec>& Specs() {
    static std::vector<OptionSpec> specs;
    return specs;
}

}  // namespace

void OptionRegistry::Register(OptionSpec option) {
    for (OptionSpec& s : Specs())
        if (s.name == option.name) {
            s = std::move(option);
            return;
        }
    Specs().push_back(std::move(option));
}

// The pointer aims into the list, so a later Register that adds an option can invalidate it.
const OptionSpec* OptionRegistry::Find(std::string_view name) {
    for (const OptionSpec& s : Specs())
        if (s.name == name) return &s;
    return nullptr;
}

const std::vector<OptionSpec>& OptionRegistry::All() {
    return Specs();
}

}  // namespace app
