using System.Collections;
using OxbelEngine;

// The sequence that follows the last target going down. For a second the launcher still fires (a shot fired then
// counts: one more shot, one bonus less); then, with its input off, the bonus of 3000 points for every shot left
// over is counted shot by shot over the queue, and the win is stored: the records of the level (best score,
// fewest shots, stars), the world's score and stars, the next level unlocked and the leaderboard reports, written
// to storage at once rather than only when the player quits. A notice shows when the stars now open another
// world; the review prompt and the result panel follow. A better result is judged by score or by shots: a higher
// score won with more shots stores that shot count and its (possibly fewer) stars. A quit before the win is stored
// stores it first, as the sequence would have: the bonuses not counted yet are added, the shots fired so far count.
// One per attempt, run as a coroutine of the level controller, in game time.
public class LevelCompletion
{
    public const int BonusPerShot = 3000;
    private const int kStarsForReview = 30;

    // What storing a win changed.
    public struct StoredWin
    {
        public bool newBest;
        public bool opensWorld;
        public bool asksForReview;
    }

    private readonly LevelController m_Controller;
    // Bonuses of the shots left over added to the score so far.
    private int m_BonusesCounted;
    private bool m_IsStored;
    private StoredWin m_Win;

    public LevelCompletion(LevelController controller)
    {
        m_Controller = controller;
    }

    public IEnumerator Run()
    {
        yield return new WaitForSeconds(1);
        ShotLauncher.inputEnabled = false;
        Debug.Log("Level " + m_Controller.levelName + " won: score " + ScoreKeeper.GetScore() + ", shots " +
                  ShotLauncher.GetNextShotIndex());
        yield return new WaitForSeconds(1);
        while (m_BonusesCounted < ShotLauncher.remainingShots)
        {
            CountBonus(true);
            yield return new WaitForSeconds(0.6f);
        }
        Store();
        if (m_Win.opensWorld)
            m_Controller.ShowUnlockNotice();
        if (m_Win.asksForReview)
            NativeUIHelperBinding.AskForReview(0, 23, GameLiterals.Texts.ReviewTitle, "",
                                               GameLiterals.Addresses.ReviewPrefix +
                                                   GameLiterals.Addresses.ApplicationId +
                                                   GameLiterals.Addresses.ReviewSuffix);
        yield return new WaitForSeconds(2);
        m_Controller.ShowResult(m_Win.newBest);
    }

    // The player quits (the engine writes the preferences next): what is left of the win's storing is done now,
    // without showing anything. Nothing once the win is stored.
    public void StoreBeforeQuit()
    {
        while (m_BonusesCounted < ShotLauncher.remainingShots)
            CountBonus(false);
        Store();
    }

    // Adds the bonus of the next shot left over; shown, with the bonus effect and a popup over the shot's icon.
    private void CountBonus(bool shown)
    {
        Vector3 position = Vector3.zero;
        if (shown)
        {
            position = ShotLauncher.GetQueueIconPosition(m_BonusesCounted);
            position.y += 1.15f + (m_BonusesCounted % 2 == 1 ? 0.5f : 0);
            if (m_Controller.bonusEffect != null)
                Object.Instantiate(m_Controller.bonusEffect, m_Controller.transform.position, Quaternion.identity);
        }
        ScoreKeeper.AddPoints(BonusPerShot, position, shown);
        m_BonusesCounted++;
    }

    // Stores the win, once.
    private void Store()
    {
        if (m_IsStored)
            return;
        m_IsStored = true;
        m_Win = SaveProgress(m_Controller, ShotLauncher.GetNextShotIndex());
        // A failed write is reported by the engine and leaves the file as it was.
        PlayerPrefs.Save();
        Debug.Log("Level " + m_Controller.levelName + " stored: score " + ScoreKeeper.GetScore() + ", " +
                  (m_Win.newBest ? "new best" : "no new best"));
    }

    // Stores what the win changed and reports the world's and the total score when it was a new best (score or
    // shots).
    public static StoredWin SaveProgress(LevelController controller, int shots)
    {
        StoredWin win = new StoredWin();
        string world = LevelController.worldName, pack = LevelController.packSuffix;
        int level = controller.levelNumber;
        string unlockedKey = GameProgress.UnlockedKey(world, pack);
        string worldScoreKey = GameProgress.WorldScoreKey(world, pack);
        string worldStarsKey = GameProgress.WorldStarsKey(world, pack);
        string bestScoreKey = GameProgress.BestScoreKey(controller.levelName);
        string bestShotsKey = GameProgress.BestShotsKey(controller.levelName);
        string starsKey = GameProgress.StarsKey(level);

        // Read before this win changes the level's records: a damaged total is rebuilt from them (and stored so),
        // whether or not the win is a new best.
        int worldScore = SavedProgress.WorldScore(world, pack);
        int worldStars = SavedProgress.WorldStars(world, pack);

        // After a world's last level this is 0, which unlocks nothing.
        int next = (level + 1) % GameProgress.LevelsPerWorld;
        if (next > ProtectedPrefs.GetInt(unlockedKey))
            ProtectedPrefs.SetInt(unlockedKey, next);

        int oldBest = ScoreKeeper.LoadBest(bestScoreKey);
        win.newBest = ScoreKeeper.SaveIfBest(bestScoreKey);
        int bestShots = ProtectedPrefs.GetInt(bestShotsKey);
        int storedStars = SavedProgress.LevelStars(level);
        // A won level has stars. When they read as none (lost, or damaged and reported), this win stores them again;
        // the world's stars still count the ones the level's best shots earned.
        int oldStars = SavedProgress.CountedStars(level, storedStars, bestShots);
        if (shots < bestShots || bestShots == 0)
            win.newBest = true;
        if (!win.newBest)
        {
            if (oldStars != storedStars)
                ProtectedPrefs.SetInt(starsKey, oldStars);
            return win;
        }

        ProtectedPrefs.SetInt(bestShotsKey, shots);
        int stars = StarsFor(shots, level);
        ProtectedPrefs.SetInt(starsKey, stars);
        worldScore = worldScore - oldBest + ScoreKeeper.LoadBest(bestScoreKey);
        ProtectedPrefs.SetInt(worldScoreKey, worldScore);

        int before = SavedProgress.TotalStars(pack);
        ProtectedPrefs.SetInt(worldStarsKey, worldStars - oldStars + stars);
        int after = SavedProgress.TotalStars(pack);
        // However many worlds the win opens, one notice.
        for (int w = 1; w < GameProgress.WorldsPerPack && !win.opensWorld; w++)
        {
            int required = PlayerPrefs.GetInt(GameProgress.RequiredStarsKey(GameLiterals.Worlds[w], pack));
            win.opensWorld = before < required && required <= after;
        }

        GameCenterHelper.ReportScore(worldScore, PlayerPrefs.GetString(GameLiterals.Preferences.Leaderboard));
        controller.ReportTotalScore();
        win.asksForReview = after >= kStarsForReview;
        return win;
    }

    // Three stars at or under the level's three-star limit, two at or under its two-star limit, else one.
    public static int StarsFor(int shots, int level)
    {
        if (shots <= TextTableLoader.GetSecondValue(level))
            return 3;
        if (shots <= TextTableLoader.GetFirstValue(level))
            return 2;
        return 1;
    }
}
