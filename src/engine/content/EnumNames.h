// Value names of enums in content files ("bodyType": "Static"); numbers stay accepted.
#pragma once

#include <string>
#include <typeinfo>
#include <vector>

namespace engine {

struct EnumValueName {
    std::string name;
    int value;
};

/// Names the values of one enum type for every loader; a later call replaces the names.
void SetEnumNames(const std::type_info& type, std::vector<EnumValueName> names);
template <typename E> void SetEnumNames(std::vector<EnumValueName> names) { SetEnumNames(typeid(E), std::move(names)); }

/// The value names of an enum type, or null when none were given.
const std::vector<EnumValueName>* FindEnumNames(const std::type_info& type);

}  // namespace engine
