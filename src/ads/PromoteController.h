// Cross-promotion. For now it counts the re-reads of its game list.
#pragma once

namespace kegloop {

class PromoteController {
public:
    /// Re-reads the promoted games ("listgame").
    static void LoadDataGame();
    static int loads;
};

}  // namespace kegloop
