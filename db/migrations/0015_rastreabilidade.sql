-- Reading slaughter traceability labels ("R" + the slaughter register in 13
-- digits + the side + the piece type) at the weighing station.
--
-- A carcass quarter is one piece: its label may be weighed once into an
-- order.  The station looks for an earlier weighing of the label before it
-- opens the weighing, but two stations reading the same label at the same
-- moment both find none; the server is what keeps the second out.  The same
-- label is printed with its side as a digit ("1", "2") or as a letter ("A",
-- "B"), so both spellings are one label here.
--
-- The slaughter register's flags A1..B3 say which of its pieces were read:
-- they follow the weighings, set while a live weighing of the piece exists
-- in any order and cleared when its last weighing is reversed.
--
-- Applied once by the migration runner as postgres in a single transaction.
-- Same conventions as 0003: bigint ids, smallint 0/1 flags.

-------------------------------------------------------------------------------
-- The label as one spelling
-------------------------------------------------------------------------------

-- A traceability code with its side as the digit ("R0000000000601A1" is
-- "R000000000060111"); null for any text that is not a traceability code
-- (box numbers, hook-rail labels, nothing).  Blanks around the code are
-- not part of it.
CREATE FUNCTION kavro_pec.etiqueta_rastreabilidade_normalizada(p_etiqueta text)
    RETURNS text
    LANGUAGE sql
    IMMUTABLE
    PARALLEL SAFE
AS $$
    SELECT CASE
               WHEN btrim(p_etiqueta) ~ '^R[0-9]{13}[12AB][1-3]$'
               THEN substr(btrim(p_etiqueta), 1, 14) || translate(substr(btrim(p_etiqueta), 15, 1), 'AB', '12')
                    || substr(btrim(p_etiqueta), 16, 1)
           END
$$;

-------------------------------------------------------------------------------
-- One weighing per traceability label and order
-------------------------------------------------------------------------------

-- Nothing else writes two rows of one label into one order: a hook of
-- several quarters writes one row per label, each with its own label; box
-- and hook-rail labels are no traceability codes and stay out of the index;
-- a reversal deletes the row, so the label may be weighed again.  The
-- label leads, so the register's flags find every weighing of a piece.
CREATE UNIQUE INDEX pesagem_desossa_etiqueta_rastreabilidade_uk
    ON kavro_pec.pesagem_desossa (kavro_pec.etiqueta_rastreabilidade_normalizada(etiqueta_rastreabilidade),
                                  id_ordem_producao)
    WHERE kavro_pec.etiqueta_rastreabilidade_normalizada(etiqueta_rastreabilidade) IS NOT NULL;

-- The index alone answers the second station with the server's words for
-- a duplicate key.  This tells the operator what happened instead, in the
-- same SQLSTATE (23505) and under the index's name (the error's constraint
-- and its hint), so a client recognises both the same way.  The label and
-- order are taken in turn: the second station waits for the first's
-- transaction and then sees its row.
CREATE FUNCTION kavro_pec.pesagem_desossa_etiqueta_unica()
    RETURNS trigger
    LANGUAGE plpgsql
AS $$
DECLARE
    v_etiqueta text := kavro_pec.etiqueta_rastreabilidade_normalizada(NEW.etiqueta_rastreabilidade);
    v_numero   integer;
BEGIN
    PERFORM pg_advisory_xact_lock(hashtext('kavro_pec.pesagem_desossa.etiqueta_rastreabilidade'),
                                  hashtext(NEW.id_ordem_producao::text || '/' || v_etiqueta));
    SELECT P.numero INTO v_numero
      FROM kavro_pec.pesagem_desossa P
     WHERE kavro_pec.etiqueta_rastreabilidade_normalizada(P.etiqueta_rastreabilidade) = v_etiqueta
       AND P.id_ordem_producao = NEW.id_ordem_producao
       AND P.id_pesagem_desossa <> NEW.id_pesagem_desossa
     LIMIT 1;
    IF FOUND THEN
        RAISE EXCEPTION 'Etiqueta já Lida!'
              USING ERRCODE = 'unique_violation',
                    DETAIL = 'A etiqueta ' || v_etiqueta || ' já foi pesada nesta ordem de produção (pesagem número '
                             || v_numero || ').',
                    HINT = 'pesagem_desossa_etiqueta_rastreabilidade_uk',
                    CONSTRAINT = 'pesagem_desossa_etiqueta_rastreabilidade_uk',
                    SCHEMA = 'kavro_pec',
                    TABLE = 'pesagem_desossa';
    END IF;
    RETURN NEW;
END
$$;

CREATE TRIGGER pesagem_desossa_etiqueta_unica
    BEFORE INSERT OR UPDATE OF etiqueta_rastreabilidade, id_ordem_producao ON kavro_pec.pesagem_desossa
    FOR EACH ROW
    WHEN (kavro_pec.etiqueta_rastreabilidade_normalizada(NEW.etiqueta_rastreabilidade) IS NOT NULL)
    EXECUTE FUNCTION kavro_pec.pesagem_desossa_etiqueta_unica();

-------------------------------------------------------------------------------
-- Pieces read, on the slaughter register
-------------------------------------------------------------------------------

-- The flag of a register's piece ("A1".."B3": side 1 is A, side 2 is B,
-- then the piece type) that the label names: 1 while a weighing of the
-- label exists in any order, 0 once none does.  The register row is locked
-- before the weighings are counted, so a weighing recorded and another
-- reversed at the same time by two stations leave the flag as the rows
-- are.  A label of a register that does not exist changes nothing.
CREATE FUNCTION kavro_pec.registro_abate_marca_peca_lida(p_etiqueta text)
    RETURNS void
    LANGUAGE plpgsql
AS $$
DECLARE
    v_etiqueta text := kavro_pec.etiqueta_rastreabilidade_normalizada(p_etiqueta);
    v_registro bigint;
    v_campo    text;
    v_lida     smallint;
BEGIN
    IF v_etiqueta IS NULL THEN
        RETURN;
    END IF;
    v_registro := substr(v_etiqueta, 2, 13)::bigint;
    v_campo := CASE substr(v_etiqueta, 15, 1) WHEN '1' THEN 'A' ELSE 'B' END || substr(v_etiqueta, 16, 1);

    PERFORM 1 FROM kavro_pec.registro_abate R WHERE R.id_registro_abate = v_registro FOR UPDATE;
    IF NOT FOUND THEN
        RETURN;
    END IF;
    v_lida := CASE
                  WHEN EXISTS (SELECT 1
                                 FROM kavro_pec.pesagem_desossa P
                                WHERE kavro_pec.etiqueta_rastreabilidade_normalizada(P.etiqueta_rastreabilidade)
                                      = v_etiqueta)
                  THEN 1
                  ELSE 0
              END;
    UPDATE kavro_pec.registro_abate R
       SET a1 = CASE WHEN v_campo = 'A1' THEN v_lida ELSE R.a1 END,
           a2 = CASE WHEN v_campo = 'A2' THEN v_lida ELSE R.a2 END,
           a3 = CASE WHEN v_campo = 'A3' THEN v_lida ELSE R.a3 END,
           b1 = CASE WHEN v_campo = 'B1' THEN v_lida ELSE R.b1 END,
           b2 = CASE WHEN v_campo = 'B2' THEN v_lida ELSE R.b2 END,
           b3 = CASE WHEN v_campo = 'B3' THEN v_lida ELSE R.b3 END
     WHERE R.id_registro_abate = v_registro
       AND CASE v_campo
               WHEN 'A1' THEN R.a1 WHEN 'A2' THEN R.a2 WHEN 'A3' THEN R.a3
               WHEN 'B1' THEN R.b1 WHEN 'B2' THEN R.b2 ELSE R.b3
           END IS DISTINCT FROM v_lida;
END
$$;

CREATE FUNCTION kavro_pec.pesagem_desossa_marca_peca_lida()
    RETURNS trigger
    LANGUAGE plpgsql
AS $$
BEGIN
    IF TG_OP IN ('UPDATE', 'DELETE') THEN
        PERFORM kavro_pec.registro_abate_marca_peca_lida(OLD.etiqueta_rastreabilidade);
    END IF;
    IF TG_OP IN ('UPDATE', 'INSERT') THEN
        PERFORM kavro_pec.registro_abate_marca_peca_lida(NEW.etiqueta_rastreabilidade);
    END IF;
    RETURN NULL;
END
$$;

CREATE TRIGGER pesagem_desossa_marca_peca_lida_insert
    AFTER INSERT ON kavro_pec.pesagem_desossa
    FOR EACH ROW
    WHEN (kavro_pec.etiqueta_rastreabilidade_normalizada(NEW.etiqueta_rastreabilidade) IS NOT NULL)
    EXECUTE FUNCTION kavro_pec.pesagem_desossa_marca_peca_lida();

CREATE TRIGGER pesagem_desossa_marca_peca_lida_delete
    AFTER DELETE ON kavro_pec.pesagem_desossa
    FOR EACH ROW
    WHEN (kavro_pec.etiqueta_rastreabilidade_normalizada(OLD.etiqueta_rastreabilidade) IS NOT NULL)
    EXECUTE FUNCTION kavro_pec.pesagem_desossa_marca_peca_lida();

CREATE TRIGGER pesagem_desossa_marca_peca_lida_update
    AFTER UPDATE OF etiqueta_rastreabilidade ON kavro_pec.pesagem_desossa
    FOR EACH ROW
    WHEN (OLD.etiqueta_rastreabilidade IS DISTINCT FROM NEW.etiqueta_rastreabilidade)
    EXECUTE FUNCTION kavro_pec.pesagem_desossa_marca_peca_lida();

-------------------------------------------------------------------------------
-- Privileges
-------------------------------------------------------------------------------
-- The station compares labels with the same function the index uses; the
-- triggers' functions run for whoever writes the weighings.

REVOKE EXECUTE ON FUNCTION kavro_pec.registro_abate_marca_peca_lida(text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION kavro_pec.etiqueta_rastreabilidade_normalizada(text) TO kavro_user;
GRANT EXECUTE ON FUNCTION kavro_pec.registro_abate_marca_peca_lida(text) TO kavro_user;
