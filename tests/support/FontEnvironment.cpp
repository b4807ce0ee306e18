// Closes fonts and fontconfig once every test has run (LeakSanitizer counts what is left).
#include <gtest/gtest.h>

#include "engine/render/Text.h"

namespace {
class FontEnvironment : public ::testing::Environment {
public:
    void TearDown() override { engine::TextEngine::Shutdown(); }
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new FontEnvironment);
}  // namespace
