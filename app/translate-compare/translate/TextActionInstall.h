// Gives the hub's text action service its two operations: the AI text request and the
// in-place translation of a page.
#pragma once

class AppHostCore;
class ServiceHub;

namespace translate {

void InstallTextActions(ServiceHub& hub, AppHostCore& host);

}  // namespace translate
