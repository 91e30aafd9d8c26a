#include "engine/core/Log.h"

int main() {
    engine::Log::Info("Herogate");
    return 0;
}
