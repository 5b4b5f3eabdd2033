-- A composite-product label of another company, read on a product of
-- automatic quartering, can be recorded.
--
-- The station passes the box of such a label twice to
-- kavro_pec.pkg_pesagem_desossa__grava: as the composite box, which step 1
-- cancels and books out of stock in the ledger, and as the box the piece is
-- weighed from, which step 4 consumes into the deboning.  Step 4 demanded a
-- box nobody had cancelled, took the cancellation of step 1 for another
-- station's, and refused every such weighing with "Etiqueta já lida na
-- Desossa!".
--
-- The box now ends cancelled once, by this weighing: cancelled and booked
-- out by step 1, stamped with the user and the day by step 4.  A box is
-- still consumed once only: step 1 cancels only a box nobody cancelled and
-- keeps its row locked until the transaction ends, so a second station
-- reading the same label, as a composite label or as a plain box, waits for
-- the first and is then refused with "Etiqueta já lida na Desossa!",
-- leaving nothing of its piece; step 4 lets through no cancelled box but
-- the one its own step 1 cancelled.
--
-- Everything else the routine does is as in 0007.

CREATE OR REPLACE FUNCTION kavro_pec.pkg_pesagem_desossa__grava(
    -- 1. composite label
    produto_composto                numeric DEFAULT 0,
    id_lote_entrada_composto        numeric DEFAULT NULL,
    especie_movimento_composicao    text    DEFAULT NULL,
    peso_composicao                 numeric DEFAULT NULL,
    tipo_movimento_composicao       numeric DEFAULT NULL,
    numero_caixa_composicao         text    DEFAULT NULL,
    id_parametro_lote_composicao    numeric DEFAULT NULL,
    quantidade_composicao           numeric DEFAULT NULL,
    id_linha_producao_composicao    numeric DEFAULT NULL,
    codigo_almoxarifado_composicao  numeric DEFAULT NULL,
    -- 2. quartering and its box, hook-rail tare
    insere_quarteio                 numeric DEFAULT 0,
    atualiza_tara_gancheira         numeric DEFAULT 0,
    id_quarteio                     numeric DEFAULT NULL,
    id_lote_entrada_quarteio        numeric DEFAULT NULL,
    numero_caixa                    text    DEFAULT NULL,
    codigo_almoxarifado             numeric DEFAULT NULL,
    id_endereco_almoxarifado_abate  numeric DEFAULT NULL,
    id_carcaca_pesagem              numeric DEFAULT NULL,
    tara                            numeric DEFAULT NULL,
    id_linha_producao               numeric DEFAULT NULL,
    forma_pesagem                   text    DEFAULT NULL,
    tipo_peca                       numeric DEFAULT NULL,
    id_tabela_pcp_tendal            numeric DEFAULT NULL,
    tipo_movimento                  numeric DEFAULT NULL,
    especie_movimento               text    DEFAULT NULL,
    data_validade                   timestamp DEFAULT NULL,
    quantidade                      numeric DEFAULT NULL,
    tipo_embalagem                  numeric DEFAULT NULL,
    tara_total                      numeric DEFAULT NULL,
    tara_embalagem                  numeric DEFAULT NULL,
    tara_caixa                      numeric DEFAULT NULL,
    codigo_sif                      text    DEFAULT NULL,
    -- 3. the weighing
    numero                          numeric DEFAULT NULL,
    peso                            numeric DEFAULT NULL,
    id_pesagem_desossa              numeric DEFAULT NULL,
    id_ordem_producao               numeric DEFAULT NULL,
    id_qualidade_carcaca            numeric DEFAULT NULL,
    id_tipificacao_gado             numeric DEFAULT NULL,
    id_especie_gado                 numeric DEFAULT NULL,
    usuario                         text    DEFAULT NULL,
    sequencial_produto              numeric DEFAULT NULL,
    id_parametro_lote               numeric DEFAULT NULL,
    data_movimento                  timestamp DEFAULT NULL,
    id_local_producao               numeric DEFAULT NULL,
    forma_entrada                   text    DEFAULT NULL,
    id_lote_entrada                 numeric DEFAULT NULL,
    id_endereco_almoxarifado        numeric DEFAULT NULL,
    id_registro_abate               numeric DEFAULT NULL,
    etiqueta_rastreabilidade        text    DEFAULT NULL,
    banda                           text    DEFAULT NULL,
    tara_gancheira                  numeric DEFAULT NULL,
    tara_carretilha                 numeric DEFAULT NULL,
    tara_gancheira_produto          numeric DEFAULT NULL,
    tara_carretilha_produto         numeric DEFAULT NULL,
    nome_terminal                   text    DEFAULT NULL,
    id_recipiente_industrial        numeric DEFAULT NULL,
    peso_recipiente                 numeric DEFAULT NULL,
    qtde_vara                       numeric DEFAULT NULL,
    tara_total_vara                 numeric DEFAULT NULL,
    tara_balancim                   numeric DEFAULT NULL,
    -- what was recorded
    OUT id_pesagem_gravada          bigint,
    OUT numero_gravado              integer,
    OUT id_lote_entrada_gravado     bigint,
    OUT id_quarteio_gravado         bigint,
    OUT id_lote_entrada_novo        bigint,
    OUT numero_caixa_novo           text)
    LANGUAGE plpgsql
AS $$
DECLARE
    v_usuario   text := btrim(session_user);
    v_ordem     bigint := kavro.numero_para_id(id_ordem_producao);
    v_caixa     bigint := kavro.numero_para_id(nullif(id_lote_entrada, 0));
    v_composto  bigint := kavro.numero_para_id(nullif(id_lote_entrada_composto, 0));
    v_endereco  bigint := kavro.numero_para_id(coalesce(nullif(id_endereco_almoxarifado_abate, 0),
                                                        nullif(id_endereco_almoxarifado, 0)));
    v_linhas    bigint;
    -- the composite box this call took out of stock at 1., under the row
    -- lock its transaction keeps until it ends
    v_composto_baixado bigint;
BEGIN
    IF v_ordem IS NULL THEN
        RAISE EXCEPTION 'Ordem de produção não informada.' USING ERRCODE = '22023';
    END IF;

    -- The order row is the turnstile of its weighings: whoever holds it
    -- numbers the next one, until its transaction ends.
    PERFORM 1 FROM kavro_pcp.ordem_producao O WHERE O.id_ordem_producao = v_ordem FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Ordem de produção % não encontrada.', id_ordem_producao USING ERRCODE = 'P0002';
    END IF;

    -- 1. composite label: the box read leaves stock
    IF produto_composto = 1 THEN
        UPDATE kavro_pcp.lote_entrada L
           SET cancelado = 1
         WHERE L.id_lote_entrada = v_composto
           AND L.cancelado = 0;
        GET DIAGNOSTICS v_linhas = ROW_COUNT;
        IF v_linhas = 0 THEN
            IF EXISTS (SELECT 1 FROM kavro_pcp.lote_entrada L WHERE L.id_lote_entrada = v_composto) THEN
                RAISE EXCEPTION 'Etiqueta já lida na Desossa!' USING ERRCODE = 'P0001';
            END IF;
            RAISE EXCEPTION 'Caixa % não encontrada.', coalesce(id_lote_entrada_composto::text, '(nula)')
                  USING ERRCODE = 'P0002';
        END IF;
        CALL kavro_pcp.pkg_lote_entrada__incluir_conta_corrente(
            localtimestamp(0)::timestamp, especie_movimento_composicao, v_composto, peso_composicao,
            pkg_pesagem_desossa__grava.sequencial_produto, tipo_movimento_composicao, numero_caixa_composicao,
            0, 0, 0, kavro.pkg_kavro__get_empresa(), id_parametro_lote_composicao, quantidade_composicao,
            id_linha_producao_composicao, codigo_almoxarifado_composicao, 0, 0, 'S', NULL);
        v_composto_baixado := v_composto;
    END IF;

    -- 2. quartering box, or the hook-rail tare of the read box
    IF insere_quarteio = 1 THEN
        id_quarteio_gravado := coalesce(kavro.numero_para_id(nullif(id_quarteio, 0)), nextval('kavro_pcp.sq_quarteio'));
        id_lote_entrada_novo := coalesce(kavro.numero_para_id(nullif(id_lote_entrada_quarteio, 0)),
                                         nextval('kavro_pcp.sq_lote_entrada'));
        numero_caixa_novo := coalesce(nullif(btrim(numero_caixa), ''),
                                      kavro_pcp.pkg_lote_entrada__gera_numero_caixa(id_linha_producao));

        INSERT INTO kavro_pcp.quarteio
               (id_quarteio, codigo_almoxarifado, id_endereco_almoxarifado, sequencial_produto, id_carcaca_pesagem,
                data_movimentacao, peso, tara, usuario_criacao, id_linha_producao, forma_pesagem, tipo_peca,
                id_registro_abate, banda, origem, nome_terminal, id_tabela_pcp)
        VALUES (id_quarteio_gravado, kavro.numero_para_id(codigo_almoxarifado), v_endereco,
                kavro.numero_para_id(sequencial_produto), kavro.numero_para_id(nullif(id_carcaca_pesagem, 0)),
                localtimestamp(0), peso, tara, v_usuario, kavro.numero_para_id(id_linha_producao), forma_pesagem,
                tipo_peca, kavro.numero_para_id(nullif(id_registro_abate, 0)), banda, 'D', nome_terminal,
                kavro.numero_para_id(nullif(id_tabela_pcp_tendal, 0)));

        INSERT INTO kavro_pcp.lote_entrada
               (id_lote_entrada, numero_caixa, data_producao, sequencial_produto, peso, tipo_movimento,
                especie_movimento, data_validade, quantidade, tipo_embalagem, tara_total, reimpressao, producao,
                reprocessamento, tara_embalagem, tara_caixa, data_impressa, codigo_sif, codigo_almoxarifado,
                id_endereco_almoxarifado, quarteio, desossa, origem, data_etiqueta, nome_terminal, id_tabela_pcp,
                liberado)
        VALUES (id_lote_entrada_novo, numero_caixa_novo, date_trunc('day', localtimestamp(0)),
                kavro.numero_para_id(sequencial_produto), peso, kavro.numero_para_id(nullif(tipo_movimento, 0)),
                especie_movimento, date_trunc('day', data_validade), coalesce(quantidade, 1), tipo_embalagem,
                tara_total, 0, 1, 0, tara_embalagem, tara_caixa, date_trunc('day', localtimestamp(0)), codigo_sif,
                kavro.numero_para_id(codigo_almoxarifado), v_endereco, 1, 1, 'QA', localtimestamp(0), nome_terminal,
                kavro.numero_para_id(nullif(id_tabela_pcp_tendal, 0)), 0);

        UPDATE kavro_pcp.quarteio Q
           SET id_lote_entrada = id_lote_entrada_novo
         WHERE Q.id_quarteio = id_quarteio_gravado;

        CALL kavro_pcp.pkg_quarteio__gerar_quarteio_automatico(
            id_registro_abate, banda, id_quarteio_gravado, pkg_pesagem_desossa__grava.sequencial_produto);

        -- without a box read, the piece is weighed out of the box just made
        v_caixa := coalesce(v_caixa, id_lote_entrada_novo);
    ELSIF atualiza_tara_gancheira = 1 AND v_caixa IS NOT NULL THEN
        UPDATE kavro_pcp.lote_entrada L
           SET tara_total = coalesce(pkg_pesagem_desossa__grava.tara_gancheira, 0)
         WHERE L.id_lote_entrada = v_caixa;
    END IF;

    -- 3. the weighing
    id_pesagem_gravada := coalesce(kavro.numero_para_id(nullif(id_pesagem_desossa, 0)),
                                   nextval('kavro_pec.sq_pesagem_desossa'));
    SELECT coalesce(max(PD.numero), 0) + 1 INTO numero_gravado
      FROM kavro_pec.pesagem_desossa PD
     WHERE PD.id_ordem_producao = v_ordem;

    INSERT INTO kavro_pec.pesagem_desossa
           (numero, peso, id_pesagem_desossa, id_ordem_producao, id_qualidade_carcaca, id_tipificacao_gado,
            id_especie_gado, usuario, sequencial_produto, id_parametro_lote, data_movimento, id_local_producao,
            forma_entrada, id_lote_entrada, id_endereco_almoxarifado, id_registro_abate, etiqueta_rastreabilidade,
            banda, tara_gancheira, tara_carretilha, tara_gancheira_produto, tara_carretilha_produto, nome_terminal,
            id_recipiente_industrial, peso_recipiente, qtde_vara, tara_total_vara, tara_balancim, id_quarteio)
    VALUES (numero_gravado, peso, id_pesagem_gravada, v_ordem, kavro.numero_para_id(id_qualidade_carcaca),
            kavro.numero_para_id(id_tipificacao_gado), kavro.numero_para_id(id_especie_gado),
            coalesce(nullif(btrim(usuario), ''), v_usuario),
            kavro.numero_para_id(nullif(sequencial_produto, 0)), kavro.numero_para_id(id_parametro_lote),
            coalesce(data_movimento, localtimestamp(0)), kavro.numero_para_id(id_local_producao),
            coalesce(nullif(btrim(forma_entrada), ''), 'B'), v_caixa, kavro.numero_para_id(id_endereco_almoxarifado),
            kavro.numero_para_id(nullif(id_registro_abate, 0)), etiqueta_rastreabilidade, banda,
            coalesce(tara_gancheira, 0), coalesce(tara_carretilha, 0), coalesce(tara_gancheira_produto, 0),
            coalesce(tara_carretilha_produto, 0), nome_terminal, kavro.numero_para_id(id_recipiente_industrial),
            peso_recipiente, qtde_vara, tara_total_vara, tara_balancim, id_quarteio_gravado);

    -- 4. the box read leaves stock into the deboning, once.  The composite
    --    box read is also the weighing's box, already taken out of stock by
    --    this call at 1.: here it only gets who and when, and the check that
    --    nobody else consumed it was made at 1.  Any other cancelled box was
    --    consumed by someone else.
    IF v_caixa IS NOT NULL THEN
        BEGIN
            CALL kavro.pkg_rpl__enable_replication_mode();
            CALL kavro_pcp.pkg_lote_entrada__set_v_setando_expedido_cancelado(1);

            UPDATE kavro_pcp.lote_entrada L
               SET data_cancelamento = date_trunc('day', localtimestamp(0)),
                   usuario_cancelamento = v_usuario,
                   cancelado = 1
             WHERE L.id_lote_entrada = v_caixa
               AND (L.cancelado = 0 OR L.id_lote_entrada = v_composto_baixado);
            GET DIAGNOSTICS v_linhas = ROW_COUNT;
            IF v_linhas = 0 THEN
                IF EXISTS (SELECT 1 FROM kavro_pcp.lote_entrada L WHERE L.id_lote_entrada = v_caixa) THEN
                    RAISE EXCEPTION 'Etiqueta já lida na Desossa!' USING ERRCODE = 'P0001';
                END IF;
                RAISE EXCEPTION 'Caixa % não encontrada.', v_caixa USING ERRCODE = 'P0002';
            END IF;

            CALL kavro.pkg_rpl__disable_replication_mode();
            CALL kavro_pcp.pkg_lote_entrada__set_v_setando_expedido_cancelado(0);
        EXCEPTION WHEN OTHERS THEN
            CALL kavro.pkg_rpl__disable_replication_mode();
            CALL kavro_pcp.pkg_lote_entrada__set_v_setando_expedido_cancelado(0);
            RAISE;
        END;
    END IF;
    id_lote_entrada_gravado := v_caixa;

    CALL kavro_pec.pkg_pesagem_desossa__inserir_registro_capote(id_pesagem_gravada);
END
$$;

