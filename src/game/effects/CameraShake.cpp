#include "game/effects/CameraShake.h"

namespace kegloop {

CameraShake* CameraShake::Instance = nullptr;

void CameraShake::Awake() { Instance = this; }
void CameraShake::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}
void CameraShake::Shake(float power, float time) {
    lastPower = power;
    lastTime = time;
}

}  // namespace kegloop
