// Takes the place of the program's sound player while it lives and records the files it is asked to play.
#pragma once

#include <string>
#include <vector>

#include "core/Settings.h"

class CRecordingSoundPlayer
{
public:
    CRecordingSoundPlayer()
    {
        Played().clear();
        m_previous = SetSoundPlayer(Record);
    }
    ~CRecordingSoundPlayer() { SetSoundPlayer(m_previous); }
    CRecordingSoundPlayer(const CRecordingSoundPlayer&) = delete;
    CRecordingSoundPlayer& operator=(const CRecordingSoundPlayer&) = delete;

    // The files played so far, in order.
    static std::vector<std::string>& Played()
    {
        static std::vector<std::string> s_played;
        return s_played;
    }

private:
    static BOOL Record(const char* file)
    {
        Played().push_back(file ? file : "");
        return TRUE;
    }
    PFN_PlaySoundFile m_previous;
};
