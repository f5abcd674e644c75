/*
 * Passes messages to the toast service taken in Start, reading the length switch at each send;
 * without a service the message is dropped.
 */
#include "app/ToastFactory.h"

#include "platform/PlatformServices.h"

void ToastFactory::Start() {
    currentActivity = ludo::PlatformServices::Current().toast;
}

void ToastFactory::ToggleToastLength() {
    isLongToast = !isLongToast;
}

void ToastFactory::SendToastyToast(const std::string& message) {
    if (currentActivity) {
        currentActivity->ShowToast(message, isLongToast ? ludo::ToastLength::Long : ludo::ToastLength::Short);
    }
}
