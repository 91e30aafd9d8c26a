// The game's folder list: registers the engine's types and every type the game folders describe.
#pragma once

// Once at start-up, before anything loads; a second call does nothing.
void RegisterGameTypes();
