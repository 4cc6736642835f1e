// The component model's tubes and landmarks replace the tables tubes and
// landmarks, in one transaction: a failure leaves both as they were.
#pragma once
#include <component/steamgen.h>
#include <daodb/daodatabase.h>

class JWindow;

void UploadModel(JWindow *window, CDaoDatabase &db, SteamGen const &model = SG);
