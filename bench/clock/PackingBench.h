#pragma once

// "Reset and Process" of the first clock screen without its screen, for N workers of the period
// 1 to 31 March 2023 with 127 punches a worker (IN 07:00, OUT 12:00, IN 13:00, OUT 17:00 on the
// 23 weekdays, IN 07:00, OUT 12:00 on the 4 Saturdays, "BO5" at 10:00 on those 27 days, each
// worker's day shifted by his own even number of seconds under an hour), every hundredth punch
// followed by a copy of itself a second later, read from a layout-1 flash-drive file; "Qty5"
// ticked, both resets answered Yes. Prints
//     workers N: punches P, import I s, reset R s, packing K s, day hours D s, clean-up C s, raw report F s
//     summarize N: hours H s, day totals T s
// (P the punches left after the doubles are removed, R the removal and the two resets) and
// returns false unless P is 127 N and every weekday field is 9, every Saturday 5 and Hoev5 27.
bool packingBench(int workers);
