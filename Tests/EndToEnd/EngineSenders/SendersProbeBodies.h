#pragma once

#include <string>
#include <string_view>

namespace Tamso
{
class Material;
}

// The native halves of SendersProbe.bindings, and the step the test runs before each frame.
std::string SendersCasesLogText();
void ClearSendersCasesLog();
int SendersCasesLogCount(std::string_view text);
Tamso::Material* NewSendersCaseMaterial(std::string_view name);
int SendersCaseFrameDrawCalls();
int SendersCaseFinishedFrames();
void PauseAndResumeSendersCasePlayer();
int FreeSendersCaseUdpPort();
void StartSendersCaseNetworkClient(int port);
// Ends the client process the tables started, if any.
void StopSendersCaseNetworkClient();
// Before each player frame: counts the frames finished, pauses or resumes the player as asked
// and hands the pointer last set to the input manager.
void BeforeSendersCaseFrame();
