#pragma once
// What the analyser reports of its progress: the bars of the "Traitement" window.
#include "model/services/progress_report.h"

class RetroProgress : public ProgressReport
{
};
