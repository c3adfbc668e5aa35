#pragma once

// Picks the music track the situation calls for (shrine, palace, boss arena,
// scare, ending, credits, an occasional mood piece) and hands it to Music,
// which fades and plays it. The ending's music clock and wisps advance here,
// as the ending music plays.
class MusicDirector {
public:
    static constexpr float MOOD_ROLL_SECONDS = 60;

    // Every frame, from the sound update: the goal, then Music's fade.
    static void Update();
    // The goal the situation gives this frame; rolls the mood clock.
    static int ChooseGoal(float frameTime);
};
