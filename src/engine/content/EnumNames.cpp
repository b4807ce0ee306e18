/*
 * Keeps one program-wide table from enum type to value names, created on first use.
 */
#include "engine/content/EnumNames.h"

#include <map>
#include <typeindex>

namespace engine {

namespace {
std::map<std::type_index, std::vector<EnumValueName>>& Table() {
    static std::map<std::type_index, std::vector<EnumValueName>> table;
    return table;
}
}  // namespace

void SetEnumNames(const std::type_info& type, std::vector<EnumValueName> names) { Table()[type] = std::move(names); }

const std::vector<EnumValueName>* FindEnumNames(const std::type_info& type) {
    auto it = Table().find(type);
    // The pointer survives later additions of other types, as std::map does not move its entries.
    return it == Table().end() ? nullptr : &it->second;
}

}  // namespace engine
