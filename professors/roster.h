// Every professor of the four menus: one function a professor, run inside the popup's event.
#ifndef VANTRIX_PROFESSORS_ROSTER_H
#define VANTRIX_PROFESSORS_ROSTER_H

#include "professors/desk.h"

namespace vantrix::professors {

using Professor = void (*)(Session &);

// The pickers as professors: the result goes in at "@" of the target field, or after its text.
void itemPickerProfessor(Session &s);
void channelPickerProfessor(Session &s);
void vtxChannelPickerProfessor(Session &s);
void equationMaker(Session &s);

void wheelRotater(Session &s);
void gearGrinder(Session &s);
void distMaintainer(Session &s);
void follower(Session &s);
void oscillator(Session &s);
void delayer(Session &s);
void chanDelayer(Session &s);
void cycler(Session &s);
void motionBlender(Session &s);
void chanBlender(Session &s);
void blendMachinist(Session &s);
void eventMaker(Session &s);
void cameraShaker(Session &s);
void target(Session &s);
void moveVec(Session &s);
void matcher(Session &s);
void morphO(Session &s);
void textureDisplacement(Session &s);

}  // namespace vantrix::professors

#endif
