// UiTextKeys: the default texts of the user interface, each defined once.
#pragma once

#include <array>
#include <string_view>

// Format strings take numbered placeholders ({0}, {1}); "\n" is a line break and the angle-bracket
// tags are the text renderer's rich-text markup. Every text is passed through Localize before it is
// shown. All of it is constant data, so nothing here needs a per-world home.
struct UiTextKeys {
    static constexpr std::string_view Players = "Players";
    // From here to KillConfirmed stand the mode names. Each is a constant of its own, so their
    // order carries no meaning and can change freely.
    static constexpr std::string_view TeamDeathMatch = "Team Death Match";
    static constexpr std::string_view FreeForAll = "Free For All";
    static constexpr std::string_view CaptureTheFlag = "Capture The Flag";
    static constexpr std::string_view SearchAndDestroy = "Search And Destroy";
    static constexpr std::string_view CoverPoint = "Cover Point";
    static constexpr std::string_view GunRace = "Gun Race";
    static constexpr std::string_view LastManStanding = "Last Man Standing";
    static constexpr std::string_view Elimination = "Elimination";
    static constexpr std::string_view KillConfirmed = "Kill Confirmed";
    static constexpr std::string_view PickUpMedicalKit = "Pick up medical kit";
    static constexpr std::string_view PickUpAmmo = "Pick up Ammo";
    // Placeholders go by number, not by position: argument 0 is the item and argument 1 the key,
    // although the key is shown first. Passing "Rifle" and "F" gives "Press F for pick up Rifle",
    // with only the item coloured.
    static constexpr std::string_view PressToPickUp = "Press {1} for pick up <color=#70ABFF>{0}</color>";
    // The item is argument 0 here as well, and its colour matches the one in PressToPickUp; change
    // both together to keep the prompts alike.
    static constexpr std::string_view AlreadyEquipped = "<color=#70ABFF>{0}</color> is already equipped.";
    static constexpr std::string_view Touch = "Touch";
    static constexpr std::string_view OutOfAmmo = "Out of ammo";
    static constexpr std::string_view Reload = "Reload";
    static constexpr std::string_view LowAmmo = "Low Ammo";
    // The line break and the smaller size belong to the text, so the caller passes the bare name.
    // Tags close in reverse order of opening.
    static constexpr std::string_view PlayerStar = "PLAYER STAR:\n<size=8><color=black>{0}</color></size>";
    static constexpr std::string_view Killed = "Killed";
    static constexpr std::string_view HeadShot = "HeadShot!";
    static constexpr std::string_view JoinedInMatch = "Joined in the match";
    static constexpr std::string_view LeftOfMatch = "Left of match";
    static constexpr std::string_view CommittedSuicide = "Has committed suicide";
    static constexpr std::string_view DeathByFall = "Death by Fall";
    static constexpr std::string_view KilledEnemy = "Killed Enemy";
    static constexpr std::string_view HeadShotBonus = "HeadShot Bonus";
    // Ends with a blank: what is appended to it needs no separator of its own.
    static constexpr std::string_view JoinIn = "Join in ";
    // Takes three arguments: "Nadia", 12 and 40 give "Nadia | 12/40" on the second line. The
    // blanks, the bar and the slash are already in the text.
    static constexpr std::string_view PlayerWinning =
        "PLAYER WINNING:\n<size=10><color=black>{0} | {1}/{2}</color></size>";
    static constexpr std::string_view NoLimit = "No Limit";
    static constexpr std::string_view Spectating = "Spectating";
    static constexpr std::string_view KilledInAction = "KILLED IN ACTION";
    // The size tag closes before the "s" and the colour tag after it, so with 5 the digit is large
    // while the unit keeps the normal size; both are red. The argument is the bare number, without
    // a unit.
    static constexpr std::string_view ReturnToBattlefieldIn =
        "Return to the battlefield in\n<color=red><size=25>{0}</size>s</color>";
    static constexpr std::string_view ServerPrefix = "[Server]";
    // Spells out the prefix instead of using ServerPrefix, so a change to one must be repeated in
    // the other. The key letters are fixed text too and do not follow a change of the chat keys.
    static constexpr std::string_view ServerChatHint = "[Server]: Press 'T' or 'Y' for open chat box";
    static constexpr std::string_view NoOne = "No One";
    static constexpr std::string_view AfkKickWarning = "You are AFK, you will be kicked in: {0}";
    // Unlike JoinIn, this text and NextRoundIn end without a blank and have no placeholder; a
    // countdown put on the same line needs its own separator.
    static constexpr std::string_view ReturnToLobbyIn = "Return to Lobby in";
    static constexpr std::string_view NextRoundIn = "Next Round in";
    static constexpr std::string_view WonThisRound = "Won this round!";
    static constexpr std::string_view NoRoomsCreated = "THERE ARE NOT ROOMS CREATED YET, CREATE ONE TO PLAY.";
    // Only the number is bold here, whereas in RoomsCreated and the lines after it the label is
    // bold and the number plain.
    static constexpr std::string_view SpectatorsCount = "<b>{0}</b> SPECTATORS";
    // Argument 0 is the first count and argument 1 the second: 2 and 4 read "2 OF 4".
    static constexpr std::string_view WaitingForPlayers = "WAITING FOR PLAYERS <b>{0} OF {1}</b>";
    static constexpr std::string_view RespawnIn = "RESPAWN IN: {0}";
    static constexpr std::string_view LoadingLocalContent = "LOADING LOCAL GAME CONTENT...";
    static constexpr std::string_view ConnectingToServer = "CONNECTING TO THE SERVER...";
    // The cause stands last, after two line breaks, outside the size and bold tags, so it shows in
    // the normal style however long it is.
    static constexpr std::string_view CouldNotConnect =
        "<size=25><b>OPPS!</b></size>\nCOULD NOT CONNECT TO THE SERVER.\nCAUSE: {0}";
    static constexpr std::string_view StartingOfflineRoom = "STARTING OFFLINE ROOM...";
    static constexpr std::string_view StartingMatch = "STARTING MATCH...";
    // The double line break leaves an empty line between the bold title and the question.
    static constexpr std::string_view QuitGameQuestion =
        "<b>Quit game?</b>\n\nAre you sure you want to quit the game?";
    static constexpr std::string_view WaitingForTeamBalance = "Waiting for balance team players";
    static constexpr std::string_view HasCapturedFlag = "Has capture Flag";
    static constexpr std::string_view ObtainedAtFlag = "Obtained at the {0} flag";
    static constexpr std::string_view TakingPointIn = "TAKING POINT IN: <b>{0}</b>";
    static constexpr std::string_view FireModeAuto = "AUTO";
    static constexpr std::string_view FireModeSemi = "SEMI";
    static constexpr std::string_view FireModeSingle = "SINGLE";
    // Read by position: 0 is "Disable", 1 "Enable" and 2 "Force Enable". Reordering the entries
    // changes what a stored index shows, and an index has to stay below 3.
    static constexpr std::array<std::string_view, 3> SwitchStates{"Disable", "Enable", "Force Enable"};
    static constexpr std::string_view RoomsCreated = "<b>ROOMS CREATED:</b> {0}";
    static constexpr std::string_view PlayersOnline = "<b>PLAYERS ONLINE:</b> {0}";
    static constexpr std::string_view PlayersPlaying = "<b>PLAYERS PLAYING:</b> {0}";
    static constexpr std::string_view PlayersInLobby = "<b>PLAYERS IN LOBBY:</b> {0}";
    // This and PlayerNotKicked are the two outcomes of a kick, both with the name as argument 0,
    // so a caller can switch between them without changing the arguments.
    static constexpr std::string_view PlayerKicked = "{0} HAS BEEN KICKED!";
    static constexpr std::string_view PlayerNotKicked = "{0} HAS NOT BEEN KICKED!";
    static constexpr std::string_view VoteBy = "VOTE BY: {0}";
    // The quotes are part of the text, and the argument is inserted as given: "Wade" gives "KICK
    // 'Wade'?". A name that should match the capitals has to be upper-cased first.
    static constexpr std::string_view KickQuestion = "KICK '{0}'?";
    static constexpr std::string_view YouVote = "YOU VOTE {0}";
    static constexpr std::string_view Kills = "Kills";
    static constexpr std::string_view Deaths = "Deaths";
    static constexpr std::string_view Score = "Score";
    static constexpr std::string_view TimePlayed = "Time Played";
    // The plus sign is fixed, so the argument is the bare amount: 100 gives "Win Match: +100".
    static constexpr std::string_view WinMatchBonus = "Win Match: +{0}";
    static constexpr std::string_view TotalScore = "Total Score";
    // Display names the bot manager draws from. "Morgan" stands twice, so a draw of two names can
    // repeat even before the pool runs dry: code that needs distinct names must not rely on the
    // entries being unique.
    static constexpr std::array<std::string_view, 114> BotNames{
        "Aaron",   "Abigail", "Adrian",    "Alba",     "Alden",   "Alexei",    "Amara",    "Anders",
        "Ansel",   "Arlo",    "Astrid",    "Aurora",   "Barrett", "Beatrix",   "Bennett",  "Bianca",
        "Boris",   "Brandt",  "Callum",    "Camille",  "Carver",  "Cassidy",   "Cedric",   "Celeste",
        "Dalton",  "Dario",   "Delia",     "Desmond",  "Dorian",  "Elena",     "Elliot",   "Emeric",
        "Esme",    "Ezra",    "Fabian",    "Farrow",   "Felix",   "Fiona",     "Gareth",   "Gideon",
        "Greta",   "Griffin", "Hale",      "Harlan",   "Hazel",   "Hendrix",   "Ingrid",   "Ivo",
        "Jasper",  "Juno",    "Kane",      "Kellan",   "Kira",    "Lachlan",   "Leona",    "Lorcan",
        "Lucian",  "Mabel",   "Malik",     "Marlow",   "Morgan",  "Nadia",     "Niko",     "Nolan",
        "Octavia", "Orin",    "Otto",      "Pax",      "Petra",   "Quinn",     "Rafe",     "Reyes",
        "Rhea",    "Ronan",   "Rosalind",  "Saskia",   "Silas",   "Soren",     "Talia",    "Tamsin",
        "Theo",    "Thorne",  "Ulric",     "Vance",    "Vera",    "Wade",      "Wilder",   "Xander",
        "Yara",    "Yusuf",   "Zane",      "Zora",     "Ashford", "Blackwood", "Crane",    "Draper",
        "Ellison", "Fairfax", "Garrick",   "Holloway", "Iverson", "Jarrow",    "Kessler",  "Lindqvist",
        "Mercer",  "Morgan",  "Northcott", "Okafor",   "Pryce",   "Ramsey",    "Sterling", "Thatcher",
        "Voss",    "Whitlock"};
};
