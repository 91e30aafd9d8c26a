// The control that closes the settings panel; the settings button listens to its click.
#pragma once

#include "ui/buttons/MyButton.h"

class HideSettingsButton : public MyButton {};
