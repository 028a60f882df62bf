#pragma once

namespace MardleLib {

// What the game's start does for sound and vibration: makes the sound manager
// from its template ("Sound/SoundManager") when there is none, seeds both
// switches from the stored settings and starts the music. Safe to call again:
// an existing manager and a switch already set up are left alone.
void StartFeedback();

}  // namespace MardleLib
