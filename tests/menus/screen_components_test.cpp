// The small menu components on the main menu as shipped: the world comes
// on at the first frame, the stand turns a degree a frame, the menus' look
// and the click of the buttons.
#include <gtest/gtest.h>

#include "menu_world.h"
#include "menus/gui_sounds.h"
#include "menus/selection_rotate_script.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/silent_audio.h"
#include "platform/core/math.h"
#include "platform/core/transform.h"
#include "platform/render/rendering.h"

using menus_test::MenuWorld;

TEST(MenuScreen, TheWorldComesOnAtTheFirstFrameWithDimLightAndFog) {
    MenuWorld w;
    w.load(0);
    EXPECT_FALSE(w.object("World").activeSelf());
    EXPECT_FALSE(w.engine.rendering().fog.enabled);
    w.frames(1);
    EXPECT_TRUE(w.object("World").activeSelf());
    EXPECT_FLOAT_EQ(w.engine.rendering().ambientIntensity, 0.3f);
    EXPECT_TRUE(w.engine.rendering().fog.enabled);
}

TEST(MenuScreen, TheStandTurnsOneDegreeAFrameAboutItsOwnUpAxis) {
    MenuWorld w;
    w.load(0);
    w.frames(1);
    eng::Transform& stand = w.engine.findObjectOfType<SelectionRotateScript>()->transform();
    stand.setLocalEulerAngles({0, 10, 0});
    w.frames(30);
    EXPECT_NEAR(stand.localEulerAngles().y, 40, 1e-3);
    EXPECT_NEAR(stand.localEulerAngles().x, 0, 1e-3);
}

TEST(MenuScreen, AClickPlaysTheClickClipOnTheSourceBesideIt) {
    MenuWorld w;
    w.load(0);
    w.frames(1);
    GUISounds& sounds = w.component<GUISounds>("MainMenuCanvas/MenuSounds");
    eng::AudioSource& source = w.component<eng::AudioSource>("MainMenuCanvas/MenuSounds");
    source.clip = "";
    EXPECT_FALSE(source.isPlaying());
    sounds.ButtonClicked();
    EXPECT_EQ(source.clip, "click");
    EXPECT_TRUE(source.isPlaying());
}
