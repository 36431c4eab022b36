/*
 * Both statics pass straight to the Registered slot that holds the shared RaceParts.
 */
#include "race/control/RaceParts.h"

#include "profile/services/Registered.h"

RaceParts& RaceParts::Current() {
    return services::Registered<RaceParts>::Get();
}

void RaceParts::ResetForTests() {
    services::Registered<RaceParts>::ResetForTests();
}
