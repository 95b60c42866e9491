#pragma once
// The body of the setup card: the model setup form.
#include "views/model_setup.h"

namespace tessaloom::views {

using SetupSectionProps = ModelSetupProps;

Node SetupSection(const SetupSectionProps& props);

}  // namespace tessaloom::views
