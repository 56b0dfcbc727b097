#pragma once
// The price of an item of another revenue department (the chart window's
// other-revenue rows): the room-class rates of the item, by the hospital's
// switches and the patient, with HMO and ICU socialized pricing. Like the
// PT exams' rule it asks its RateFacts only when a step needs the answer;
// here the facts' HMO and ICU questions are about the chart's patient (the
// IdNum box) and the build-file rates are read by the item's code.
#include "charging/panel/RateRule.h"

namespace charging::panel {

struct OtherRevenueRequest {
    RateSwitches switches;
    QString currentIdNum;  // strCurrentIdNum: an out-patient's visit number ends in "B"
    QString boxIdNum;      // the chart window's IdNum box
    QString roomClass;     // strRoomClass as the lookup finds it
    LetterRates rates;     // RateA .. RateJ of the item
    QString fixrate;       // "N" opens the price
};

RateAnswer PriceOtherRevenue(const OtherRevenueRequest& request, RateFacts& facts);

} // namespace charging::panel
