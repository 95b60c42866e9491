/*
 * Hands the setup props unchanged to the model setup form.
 */
#include "views/sections/setup.h"

namespace tessaloom::views {

Node SetupSection(const SetupSectionProps& p) {
    return component(ModelSetup, ModelSetupProps{p.settings, p.settings_message});
}

}  // namespace tessaloom::views
