#include "race/car/RaceCarHost.h"

#include "profile/GameSettings.h"

int RaceCarHost::HeroN2OStock() const {
    return GameSettings::CountN2O();
}

RaceCarHost& RaceCarHost::Default() {
    static RaceCarHost host;
    return host;
}
