// The VST 2.4 interface comes from the system's fst headers.
//
// fst gives the names it has not learned made-up values (opcodes from 100000
// up, pin flags of 0). A plug-in built with those answers requests no host
// sends and reports flags no host reads, so the names that the framework's
// wrapper and our test host use are moved aside while fst is read, and
// declared below with the values of the published interface.
//
// The wrapper includes these headers inside a namespace of its own: nothing
// here may include a standard header.
#pragma once

#ifdef FST_fst_h_
 #error "Include pluginterfaces/vst2.x/aeffect.h before fst's own headers: it renames some of fst's names"
#endif

#define effSetBypass                fstPlaceholder_effSetBypass
#define effGetTailSize              fstPlaceholder_effGetTailSize
#define effKeysRequired             fstPlaceholder_effKeysRequired
#define effGetNumMidiInputChannels  fstPlaceholder_effGetNumMidiInputChannels
#define effGetNumMidiOutputChannels fstPlaceholder_effGetNumMidiOutputChannels

#define audioMasterIOChanged        fstPlaceholder_audioMasterIOChanged
#define audioMasterVendorSpecific   fstPlaceholder_audioMasterVendorSpecific
#define audioMasterUpdateDisplay    fstPlaceholder_audioMasterUpdateDisplay

#define kVstPinIsActive             fstPlaceholder_kVstPinIsActive
#define kVstPinIsStereo             fstPlaceholder_kVstPinIsStereo
#define kVstPinUseSpeaker           fstPlaceholder_kVstPinUseSpeaker
#define VstPinProperties            fstPlaceholder_VstPinProperties

#define kVstSmpte24fps              fstPlaceholder_kVstSmpte24fps
#define kVstSmpte25fps              fstPlaceholder_kVstSmpte25fps
#define kVstSmpte2997fps            fstPlaceholder_kVstSmpte2997fps
#define kVstSmpte30fps              fstPlaceholder_kVstSmpte30fps
#define kVstSmpte2997dfps           fstPlaceholder_kVstSmpte2997dfps
#define kVstSmpte30dfps             fstPlaceholder_kVstSmpte30dfps
#define kVstSmpteFilm16mm           fstPlaceholder_kVstSmpteFilm16mm
#define kVstSmpteFilm35mm           fstPlaceholder_kVstSmpteFilm35mm
#define kVstSmpte239fps             fstPlaceholder_kVstSmpte239fps
#define kVstSmpte249fps             fstPlaceholder_kVstSmpte249fps
#define kVstSmpte599fps             fstPlaceholder_kVstSmpte599fps
#define kVstSmpte60fps              fstPlaceholder_kVstSmpte60fps

#define kSpeakerArrStereoSurround   fstPlaceholder_kSpeakerArrStereoSurround
#define kSpeakerArrStereoCenter     fstPlaceholder_kSpeakerArrStereoCenter
#define kSpeakerArrStereoSide       fstPlaceholder_kSpeakerArrStereoSide
#define kSpeakerArrStereoCLfe       fstPlaceholder_kSpeakerArrStereoCLfe
#define kSpeakerArr30Cine           fstPlaceholder_kSpeakerArr30Cine
#define kSpeakerArr30Music          fstPlaceholder_kSpeakerArr30Music
#define kSpeakerArr31Cine           fstPlaceholder_kSpeakerArr31Cine
#define kSpeakerArr31Music          fstPlaceholder_kSpeakerArr31Music
#define kSpeakerArr40Cine           fstPlaceholder_kSpeakerArr40Cine
#define kSpeakerArr40Music          fstPlaceholder_kSpeakerArr40Music
#define kSpeakerArr41Cine           fstPlaceholder_kSpeakerArr41Cine
#define kSpeakerArr41Music          fstPlaceholder_kSpeakerArr41Music
#define kSpeakerArr50               fstPlaceholder_kSpeakerArr50
#define kSpeakerArr51               fstPlaceholder_kSpeakerArr51
#define kSpeakerArr60Cine           fstPlaceholder_kSpeakerArr60Cine
#define kSpeakerArr60Music          fstPlaceholder_kSpeakerArr60Music
#define kSpeakerArr61Cine           fstPlaceholder_kSpeakerArr61Cine
#define kSpeakerArr61Music          fstPlaceholder_kSpeakerArr61Music
#define kSpeakerArr70Cine           fstPlaceholder_kSpeakerArr70Cine
#define kSpeakerArr70Music          fstPlaceholder_kSpeakerArr70Music
#define kSpeakerArr71Cine           fstPlaceholder_kSpeakerArr71Cine
#define kSpeakerArr71Music          fstPlaceholder_kSpeakerArr71Music
#define kSpeakerArr80Cine           fstPlaceholder_kSpeakerArr80Cine
#define kSpeakerArr80Music          fstPlaceholder_kSpeakerArr80Music
#define kSpeakerArr81Cine           fstPlaceholder_kSpeakerArr81Cine
#define kSpeakerArr81Music          fstPlaceholder_kSpeakerArr81Music

#define kSpeakerC                   fstPlaceholder_kSpeakerC
#define kSpeakerLfe                 fstPlaceholder_kSpeakerLfe
#define kSpeakerLs                  fstPlaceholder_kSpeakerLs
#define kSpeakerRs                  fstPlaceholder_kSpeakerRs
#define kSpeakerLc                  fstPlaceholder_kSpeakerLc
#define kSpeakerRc                  fstPlaceholder_kSpeakerRc
#define kSpeakerS                   fstPlaceholder_kSpeakerS
#define kSpeakerSl                  fstPlaceholder_kSpeakerSl
#define kSpeakerSr                  fstPlaceholder_kSpeakerSr
#define kSpeakerTm                  fstPlaceholder_kSpeakerTm
#define kSpeakerTfl                 fstPlaceholder_kSpeakerTfl
#define kSpeakerTfc                 fstPlaceholder_kSpeakerTfc
#define kSpeakerTfr                 fstPlaceholder_kSpeakerTfr
#define kSpeakerTrl                 fstPlaceholder_kSpeakerTrl
#define kSpeakerTrc                 fstPlaceholder_kSpeakerTrc
#define kSpeakerTrr                 fstPlaceholder_kSpeakerTrr
#define kSpeakerLfe2                fstPlaceholder_kSpeakerLfe2

#include <pluginterfaces/fst/aeffect.h>

#undef effSetBypass
#undef effGetTailSize
#undef effKeysRequired
#undef effGetNumMidiInputChannels
#undef effGetNumMidiOutputChannels

#undef audioMasterIOChanged
#undef audioMasterVendorSpecific
#undef audioMasterUpdateDisplay

#undef kVstPinIsActive
#undef kVstPinIsStereo
#undef kVstPinUseSpeaker
#undef VstPinProperties

#undef kVstSmpte24fps
#undef kVstSmpte25fps
#undef kVstSmpte2997fps
#undef kVstSmpte30fps
#undef kVstSmpte2997dfps
#undef kVstSmpte30dfps
#undef kVstSmpteFilm16mm
#undef kVstSmpteFilm35mm
#undef kVstSmpte239fps
#undef kVstSmpte249fps
#undef kVstSmpte599fps
#undef kVstSmpte60fps

#undef kSpeakerArrStereoSurround
#undef kSpeakerArrStereoCenter
#undef kSpeakerArrStereoSide
#undef kSpeakerArrStereoCLfe
#undef kSpeakerArr30Cine
#undef kSpeakerArr30Music
#undef kSpeakerArr31Cine
#undef kSpeakerArr31Music
#undef kSpeakerArr40Cine
#undef kSpeakerArr40Music
#undef kSpeakerArr41Cine
#undef kSpeakerArr41Music
#undef kSpeakerArr50
#undef kSpeakerArr51
#undef kSpeakerArr60Cine
#undef kSpeakerArr60Music
#undef kSpeakerArr61Cine
#undef kSpeakerArr61Music
#undef kSpeakerArr70Cine
#undef kSpeakerArr70Music
#undef kSpeakerArr71Cine
#undef kSpeakerArr71Music
#undef kSpeakerArr80Cine
#undef kSpeakerArr80Music
#undef kSpeakerArr81Cine
#undef kSpeakerArr81Music

#undef kSpeakerC
#undef kSpeakerLfe
#undef kSpeakerLs
#undef kSpeakerRs
#undef kSpeakerLc
#undef kSpeakerRc
#undef kSpeakerS
#undef kSpeakerSl
#undef kSpeakerSr
#undef kSpeakerTm
#undef kSpeakerTfl
#undef kSpeakerTfc
#undef kSpeakerTfr
#undef kSpeakerTrl
#undef kSpeakerTrc
#undef kSpeakerTrr
#undef kSpeakerLfe2

// The constants keep fst's enumeration types, so code that stores them in
// those types (a table of host opcodes, say) still compiles.

// Requests from the host to the plug-in.
constexpr t_fstPluginOpcode effSetBypass = (t_fstPluginOpcode) 44;                // value: 1 to bypass, 0 to process
constexpr t_fstPluginOpcode effGetTailSize = (t_fstPluginOpcode) 52;              // returns the tail in samples
constexpr t_fstPluginOpcode effKeysRequired = (t_fstPluginOpcode) 57;             // returns the editor's keyboard-focus answer
constexpr t_fstPluginOpcode effGetNumMidiInputChannels = (t_fstPluginOpcode) 78;  // returns MIDI channels received
constexpr t_fstPluginOpcode effGetNumMidiOutputChannels = (t_fstPluginOpcode) 79; // returns MIDI channels sent

// Calls from the plug-in to the host.
constexpr t_fstHostOpcode audioMasterIOChanged = (t_fstHostOpcode) 13;      // latency or pins changed
constexpr t_fstHostOpcode audioMasterVendorSpecific = (t_fstHostOpcode) 35; // host-specific extension
constexpr t_fstHostOpcode audioMasterUpdateDisplay = (t_fstHostOpcode) 42;  // parameter names or programs changed

// Flags of an input or output pin.
constexpr VstInt32 kVstPinIsActive = 1 << 0;   // the pin is in use
constexpr VstInt32 kVstPinIsStereo = 1 << 1;   // first pin of a stereo pair
constexpr VstInt32 kVstPinUseSpeaker = 1 << 2; // arrangementType is valid

// Frame rates of the host's time code.
constexpr t_fstSmpteFrameRates kVstSmpte24fps = (t_fstSmpteFrameRates) 0;     // 24 fps
constexpr t_fstSmpteFrameRates kVstSmpte25fps = (t_fstSmpteFrameRates) 1;     // 25 fps
constexpr t_fstSmpteFrameRates kVstSmpte2997fps = (t_fstSmpteFrameRates) 2;   // 29.97 fps
constexpr t_fstSmpteFrameRates kVstSmpte30fps = (t_fstSmpteFrameRates) 3;     // 30 fps
constexpr t_fstSmpteFrameRates kVstSmpte2997dfps = (t_fstSmpteFrameRates) 4;  // 29.97 fps, drop frame
constexpr t_fstSmpteFrameRates kVstSmpte30dfps = (t_fstSmpteFrameRates) 5;    // 30 fps, drop frame
constexpr t_fstSmpteFrameRates kVstSmpteFilm16mm = (t_fstSmpteFrameRates) 6;  // 16 mm film feet
constexpr t_fstSmpteFrameRates kVstSmpteFilm35mm = (t_fstSmpteFrameRates) 7;  // 35 mm film feet
constexpr t_fstSmpteFrameRates kVstSmpte239fps = (t_fstSmpteFrameRates) 10;   // 23.976 fps
constexpr t_fstSmpteFrameRates kVstSmpte249fps = (t_fstSmpteFrameRates) 11;   // 24.976 fps
constexpr t_fstSmpteFrameRates kVstSmpte599fps = (t_fstSmpteFrameRates) 12;   // 59.94 fps
constexpr t_fstSmpteFrameRates kVstSmpte60fps = (t_fstSmpteFrameRates) 13;    // 60 fps

// Speaker arrangements: fst knows Mono 0, Stereo 1 and 10.2 at 28; the ones
// between follow in this order.
using fstSpeakerArrangement = t_fstSpeakerArrangementType;
constexpr fstSpeakerArrangement kSpeakerArrStereoSurround = (fstSpeakerArrangement) 2; // Ls Rs
constexpr fstSpeakerArrangement kSpeakerArrStereoCenter = (fstSpeakerArrangement) 3;   // Lc Rc
constexpr fstSpeakerArrangement kSpeakerArrStereoSide = (fstSpeakerArrangement) 4;     // Sl Sr
constexpr fstSpeakerArrangement kSpeakerArrStereoCLfe = (fstSpeakerArrangement) 5;     // C Lfe
constexpr fstSpeakerArrangement kSpeakerArr30Cine = (fstSpeakerArrangement) 6;         // L R C
constexpr fstSpeakerArrangement kSpeakerArr30Music = (fstSpeakerArrangement) 7;        // L R S
constexpr fstSpeakerArrangement kSpeakerArr31Cine = (fstSpeakerArrangement) 8;         // L R C Lfe
constexpr fstSpeakerArrangement kSpeakerArr31Music = (fstSpeakerArrangement) 9;        // L R Lfe S
constexpr fstSpeakerArrangement kSpeakerArr40Cine = (fstSpeakerArrangement) 10;        // L R C S
constexpr fstSpeakerArrangement kSpeakerArr40Music = (fstSpeakerArrangement) 11;       // L R Ls Rs
constexpr fstSpeakerArrangement kSpeakerArr41Cine = (fstSpeakerArrangement) 12;        // L R C Lfe S
constexpr fstSpeakerArrangement kSpeakerArr41Music = (fstSpeakerArrangement) 13;       // L R Lfe Ls Rs
constexpr fstSpeakerArrangement kSpeakerArr50 = (fstSpeakerArrangement) 14;            // L R C Ls Rs
constexpr fstSpeakerArrangement kSpeakerArr51 = (fstSpeakerArrangement) 15;            // L R C Lfe Ls Rs
constexpr fstSpeakerArrangement kSpeakerArr60Cine = (fstSpeakerArrangement) 16;        // L R C Ls Rs Cs
constexpr fstSpeakerArrangement kSpeakerArr60Music = (fstSpeakerArrangement) 17;       // L R Ls Rs Sl Sr
constexpr fstSpeakerArrangement kSpeakerArr61Cine = (fstSpeakerArrangement) 18;        // L R C Lfe Ls Rs Cs
constexpr fstSpeakerArrangement kSpeakerArr61Music = (fstSpeakerArrangement) 19;       // L R Lfe Ls Rs Sl Sr
constexpr fstSpeakerArrangement kSpeakerArr70Cine = (fstSpeakerArrangement) 20;        // L R C Ls Rs Lc Rc
constexpr fstSpeakerArrangement kSpeakerArr70Music = (fstSpeakerArrangement) 21;       // L R C Ls Rs Sl Sr
constexpr fstSpeakerArrangement kSpeakerArr71Cine = (fstSpeakerArrangement) 22;        // L R C Lfe Ls Rs Lc Rc
constexpr fstSpeakerArrangement kSpeakerArr71Music = (fstSpeakerArrangement) 23;       // L R C Lfe Ls Rs Sl Sr
constexpr fstSpeakerArrangement kSpeakerArr80Cine = (fstSpeakerArrangement) 24;        // L R C Ls Rs Lc Rc Cs
constexpr fstSpeakerArrangement kSpeakerArr80Music = (fstSpeakerArrangement) 25;       // L R C Ls Rs Cs Sl Sr
constexpr fstSpeakerArrangement kSpeakerArr81Cine = (fstSpeakerArrangement) 26;        // L R C Lfe Ls Rs Lc Rc Cs
constexpr fstSpeakerArrangement kSpeakerArr81Music = (fstSpeakerArrangement) 27;       // L R C Lfe Ls Rs Cs Sl Sr

// Speaker types: fst knows M 0, L 1 and R 2; the ones after follow in this order.
constexpr fstSpeakerArrangement kSpeakerC = (fstSpeakerArrangement) 3;     // centre
constexpr fstSpeakerArrangement kSpeakerLfe = (fstSpeakerArrangement) 4;   // low-frequency effects
constexpr fstSpeakerArrangement kSpeakerLs = (fstSpeakerArrangement) 5;    // left surround
constexpr fstSpeakerArrangement kSpeakerRs = (fstSpeakerArrangement) 6;    // right surround
constexpr fstSpeakerArrangement kSpeakerLc = (fstSpeakerArrangement) 7;    // left of centre
constexpr fstSpeakerArrangement kSpeakerRc = (fstSpeakerArrangement) 8;    // right of centre
constexpr fstSpeakerArrangement kSpeakerS = (fstSpeakerArrangement) 9;     // surround (centre surround)
constexpr fstSpeakerArrangement kSpeakerSl = (fstSpeakerArrangement) 10;   // side left
constexpr fstSpeakerArrangement kSpeakerSr = (fstSpeakerArrangement) 11;   // side right
constexpr fstSpeakerArrangement kSpeakerTm = (fstSpeakerArrangement) 12;   // top middle
constexpr fstSpeakerArrangement kSpeakerTfl = (fstSpeakerArrangement) 13;  // top front left
constexpr fstSpeakerArrangement kSpeakerTfc = (fstSpeakerArrangement) 14;  // top front centre
constexpr fstSpeakerArrangement kSpeakerTfr = (fstSpeakerArrangement) 15;  // top front right
constexpr fstSpeakerArrangement kSpeakerTrl = (fstSpeakerArrangement) 16;  // top rear left
constexpr fstSpeakerArrangement kSpeakerTrc = (fstSpeakerArrangement) 17;  // top rear centre
constexpr fstSpeakerArrangement kSpeakerTrr = (fstSpeakerArrangement) 18;  // top rear right
constexpr fstSpeakerArrangement kSpeakerLfe2 = (fstSpeakerArrangement) 19; // second low-frequency effects

// What a plug-in reports about one input or output pin. fst's record stops
// after the short label; hosts hand over the full 128 bytes.
struct VstPinProperties
{
    char label[kVstMaxLabelLen];
    VstInt32 flags;
    VstInt32 arrangementType;
    char shortLabel[kVstMaxShortLabelLen];
    char future[48];
};

static_assert (effSetBypass == 44 && effGetTailSize == 52 && effKeysRequired == 57
                   && effGetNumMidiInputChannels == 78 && effGetNumMidiOutputChannels == 79,
               "plug-in opcodes");
static_assert (audioMasterIOChanged == 13 && audioMasterVendorSpecific == 35 && audioMasterUpdateDisplay == 42,
               "host opcodes");
static_assert (audioMasterVendorSpecific != audioMasterGetProductString
                   && audioMasterIOChanged != audioMasterSizeWindow
                   && audioMasterUpdateDisplay != audioMasterBeginEdit,
               "host opcodes stay apart from the ones fst knows");
static_assert (kVstPinIsActive == 1 && kVstPinIsStereo == 2 && kVstPinUseSpeaker == 4, "pin flags");
static_assert (kVstSmpte24fps == 0 && kVstSmpte25fps == 1 && kVstSmpte2997fps == 2 && kVstSmpte30fps == 3
                   && kVstSmpte2997dfps == 4 && kVstSmpte30dfps == 5 && kVstSmpteFilm16mm == 6
                   && kVstSmpteFilm35mm == 7 && kVstSmpte239fps == 10 && kVstSmpte249fps == 11
                   && kVstSmpte599fps == 12 && kVstSmpte60fps == 13,
               "time-code frame rates");
static_assert (kSpeakerArrMono == 0 && kSpeakerArrStereo == 1 && kSpeakerArrStereoSurround == 2
                   && kSpeakerArrStereoCenter == 3 && kSpeakerArrStereoSide == 4 && kSpeakerArrStereoCLfe == 5
                   && kSpeakerArr30Cine == 6 && kSpeakerArr30Music == 7 && kSpeakerArr31Cine == 8
                   && kSpeakerArr31Music == 9 && kSpeakerArr40Cine == 10 && kSpeakerArr40Music == 11
                   && kSpeakerArr41Cine == 12 && kSpeakerArr41Music == 13 && kSpeakerArr50 == 14
                   && kSpeakerArr51 == 15 && kSpeakerArr60Cine == 16 && kSpeakerArr60Music == 17
                   && kSpeakerArr61Cine == 18 && kSpeakerArr61Music == 19 && kSpeakerArr70Cine == 20
                   && kSpeakerArr70Music == 21 && kSpeakerArr71Cine == 22 && kSpeakerArr71Music == 23
                   && kSpeakerArr80Cine == 24 && kSpeakerArr80Music == 25 && kSpeakerArr81Cine == 26
                   && kSpeakerArr81Music == 27 && kSpeakerArr102 == kSpeakerArr81Music + 1,
               "speaker arrangements");
static_assert (kSpeakerM == 0 && kSpeakerL == 1 && kSpeakerR == 2 && kSpeakerC == 3 && kSpeakerLfe == 4
                   && kSpeakerLs == 5 && kSpeakerRs == 6 && kSpeakerLc == 7 && kSpeakerRc == 8 && kSpeakerS == 9
                   && kSpeakerSl == 10 && kSpeakerSr == 11 && kSpeakerTm == 12 && kSpeakerTfl == 13
                   && kSpeakerTfc == 14 && kSpeakerTfr == 15 && kSpeakerTrl == 16 && kSpeakerTrc == 17
                   && kSpeakerTrr == 18 && kSpeakerLfe2 == 19,
               "speaker types");

// offsetof needs <cstddef>, which cannot be included here.
static_assert (kVstMaxLabelLen == 64 && kVstMaxShortLabelLen == 8, "pin label lengths");
static_assert (__builtin_offsetof (VstPinProperties, label) == 0
                   && __builtin_offsetof (VstPinProperties, flags) == 64
                   && __builtin_offsetof (VstPinProperties, arrangementType) == 68
                   && __builtin_offsetof (VstPinProperties, shortLabel) == 72
                   && sizeof (VstPinProperties) == 128,
               "pin properties layout");
